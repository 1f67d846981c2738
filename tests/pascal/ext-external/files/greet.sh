#!/bin/sh
echo "greetings from ${0##*/}"
