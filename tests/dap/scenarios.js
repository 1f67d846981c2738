// Editor debugging sessions against zuvu-dap, driven by the protocol's own test client.
//   node scenarios.js ZUVU_DAP PROGRAMS_DIR WORK_DIR [NAME ...]
// Each scenario launches one of the small Pascal programs (compiled by the adapter on launch)
// and checks what an editor would see. Scenarios run a few at a time; any failure fails the run.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { DebugClient } = require('@vscode/debugadapter-testsupport');

const [adapter, programs, work] = process.argv.slice(2, 5);
const only = process.argv.slice(5);
const program = (name) => path.join(programs, name);

async function session(body) {
  const dc = new DebugClient(adapter, '--stdio', 'zuvu');
  dc.defaultTimeout = 10000;
  await dc.start();
  if (process.env.ZUVU_DAP_TRACE) {
    const dispatch = dc.dispatch.bind(dc);
    dc.dispatch = (body) => {
      console.log(`<< ${body}`);
      dispatch(body);
    };
  }
  const child = dc._adapterProcess;
  let exited = false;
  child.on('exit', () => (exited = true));
  // A request written after the adapter ended must fail that request, not the whole run.
  child.stdin.on('error', () => {});
  try {
    await body(dc);
  } finally {
    if (!exited) {
      // An adapter that still runs must end once the editor disconnects.
      const gone = new Promise((resolve) => child.on('exit', resolve));
      dc.disconnectRequest({}).catch(() => {});
      await Promise.race([gone, new Promise((resolve) => setTimeout(resolve, 5000))]);
      if (!exited) {
        child.kill('SIGKILL');
        throw new Error('the adapter did not end after disconnect');
      }
    }
  }
}

// Launches, sets the break points once the adapter is initialized, and waits for the first stop.
async function launchTo(dc, launchArgs, lines = [], file = launchArgs.program) {
  await dc.initializeRequest({ adapterID: 'zuvu', linesStartAt1: true, columnsStartAt1: true });
  const configured = dc.waitForEvent('initialized').then(async () => {
    const set = await dc.setBreakpointsRequest({
      source: { path: file },
      breakpoints: lines.map((line) => (typeof line === 'object' ? line : { line })),
    });
    await dc.configurationDoneRequest();
    return set.body.breakpoints;
  });
  const stopped = dc.waitForEvent('stopped');
  await dc.launchRequest(launchArgs);
  return { breakpoints: await configured, stopped: (await stopped).body };
}

// The configuration an editor sends once the adapter is initialized (no break points).
async function configure(dc) {
  await dc.waitForEvent('initialized');
  await dc.configurationDoneRequest();
}

async function top(dc) {
  const st = await dc.stackTraceRequest({ threadId: 1 });
  return st.body.stackFrames;
}

async function variablesOf(dc, reference) {
  const r = await dc.variablesRequest({ variablesReference: reference });
  const byName = {};
  for (const v of r.body.variables) byName[v.name] = v;
  return byName;
}

async function scopeVariables(dc, frameId, scopeName) {
  const scopes = (await dc.scopesRequest({ frameId })).body.scopes;
  const scope = scopes.find((s) => s.name === scopeName);
  assert.ok(scope, `no scope ${scopeName} in ${JSON.stringify(scopes)}`);
  return variablesOf(dc, scope.variablesReference);
}

async function step(dc, request) {
  const stopped = dc.waitForEvent('stopped');
  await dc[request]({ threadId: 1 });
  return (await stopped).body;
}

function outputsOf(dc) {
  const seen = [];
  dc.on('output', (e) => seen.push(e.body));
  return seen;
}

// What arrived in one category, as one text (the adapter may cut it anywhere).
function text(outputs, category = 'stdout') {
  return outputs.filter((o) => o.category === category).map((o) => o.output).join('');
}

async function ends(dc, continueFirst = true) {
  const exited = dc.waitForEvent('exited');
  const terminated = dc.waitForEvent('terminated');
  if (continueFirst) await dc.continueRequest({ threadId: 1 });
  const code = (await exited).body.exitCode;
  await terminated;
  return code;
}

const scenarios = {
  async 'stop on entry'(dc) {
    const { stopped } = await launchTo(dc, { program: program('calls.pas'), stopOnEntry: true });
    assert.strictEqual(stopped.reason, 'entry');
    const frames = await top(dc);
    assert.strictEqual(frames.length, 1);
    assert.strictEqual(frames[0].name, 'calls');
    assert.strictEqual(frames[0].line, 20); // before the first statement runs
    assert.strictEqual(frames[0].source.path, program('calls.pas'));
    const threads = await dc.threadsRequest();
    assert.deepStrictEqual(threads.body.threads.map((t) => t.id), [1]);
    assert.strictEqual(await ends(dc), 0);
  },

  async 'break points set, moved and hit, stack inside recursion'(dc) {
    const { breakpoints, stopped } = await launchTo(dc, { program: program('calls.pas') }, [19, 8, 3]);
    // The comment line moves to the statement after it; the declaration has no code after
    // it before the function's body.
    assert.deepStrictEqual(breakpoints.map((b) => b.verified), [true, true, true]);
    assert.strictEqual(breakpoints[0].line, 20);
    assert.strictEqual(breakpoints[1].line, 8);
    assert.ok(breakpoints[2].line > 3);
    assert.strictEqual(stopped.reason, 'breakpoint');
    // Clear all but the one inside the recursion and run to it.
    await dc.setBreakpointsRequest({ source: { path: program('calls.pas') }, breakpoints: [{ line: 8 }] });
    const hit = await step(dc, 'continueRequest');
    assert.strictEqual(hit.reason, 'breakpoint');
    const frames = await top(dc);
    assert.deepStrictEqual(frames.map((f) => f.name), ['fact', 'fact', 'fact', 'fact', 'calls']);
    assert.deepStrictEqual(frames.map((f) => f.line), [8, 10, 10, 10, 20]);
    // Each frame has its own k.
    for (const [i, k] of [[0, 1], [1, 2], [3, 4]]) {
      const locals = await scopeVariables(dc, frames[i].id, 'Locals');
      assert.strictEqual(locals.k.value, String(k));
      assert.strictEqual(locals.k.type, 'integer');
    }
    assert.strictEqual(await ends(dc), 0);
  },

  async 'variables of every kind'(dc) {
    await launchTo(dc, { program: program('kinds.pas') }, [36]);
    const frames = await top(dc);
    const g = await scopeVariables(dc, frames[0].id, 'Globals');
    const value = (name) => g[name].value;
    assert.strictEqual(value('i'), '42');
    assert.strictEqual(g.i.type, 'integer');
    assert.strictEqual(value('r'), '2.5');
    assert.strictEqual(value('ch'), "'z'");
    assert.strictEqual(value('b'), 'true');
    assert.strictEqual(value('c'), 'green');
    assert.strictEqual(g.c.type, 'colour');
    assert.strictEqual(value('d'), '7');
    assert.strictEqual(g.d.type, 'digit');
    assert.strictEqual(value('s'), '[1, 3..5]');
    assert.strictEqual(value('none'), 'nil');
    assert.strictEqual(g.none.variablesReference, 0);
    assert.strictEqual(value('name'), "'hello'");
    // Structured values expand.
    const a = await variablesOf(dc, g.a.variablesReference);
    assert.deepStrictEqual(Object.keys(a), ['[1]', '[2]', '[3]']);
    assert.strictEqual(a['[2]'].value, '20');
    assert.strictEqual(a['[2]'].evaluateName, 'a[2]');
    const p = await variablesOf(dc, g.p.variablesReference);
    assert.deepStrictEqual(Object.keys(p), ['x', 'y', 'c']);
    assert.strictEqual(p.c.value, 'blue');
    const target = await variablesOf(dc, g.list.variablesReference);
    const cell = await variablesOf(dc, target['list^'].variablesReference);
    assert.strictEqual(cell.key.value, '5');
    const next = await variablesOf(dc, (await variablesOf(dc, cell.next.variablesReference))['list^.next^'].variablesReference);
    assert.strictEqual(next.key.value, '6');
    assert.strictEqual(next.next.value, 'nil');
    assert.strictEqual(await ends(dc), 0);
  },

  async 'evaluate paths and set scalars'(dc) {
    await launchTo(dc, { program: program('kinds.pas') }, [36]);
    const frameId = (await top(dc))[0].id;
    const ev = async (expression) => (await dc.evaluateRequest({ expression, frameId, context: 'watch' })).body;
    assert.strictEqual((await ev('a[3]')).result, '30');
    assert.strictEqual((await ev('p.c')).result, 'blue');
    assert.strictEqual((await ev('list^.next^.key')).result, '6');
    assert.strictEqual((await ev('a[ p.x ]')).result, '10');
    const r = await ev('p');
    assert.ok(r.variablesReference > 0);
    for (const bad of ['q', 'a[4]', 'none^.key', 'i +']) {
      await assert.rejects(ev(bad), (e) => e.message.length > 0, bad);
    }
    const g = (await dc.scopesRequest({ frameId })).body.scopes.find((s) => s.name === 'Globals');
    await variablesOf(dc, g.variablesReference);
    const set = async (name, value) =>
      (await dc.setVariableRequest({ variablesReference: g.variablesReference, name, value })).body;
    assert.strictEqual((await set('i', '-7')).value, '-7');
    assert.strictEqual((await set('c', 'RED')).value, 'red');
    assert.strictEqual((await set('ch', "'q'")).value, "'q'");
    assert.strictEqual((await set('b', 'false')).value, 'false');
    assert.strictEqual((await set('r', '0.25')).value, '0.25');
    await assert.rejects(set('d', '12'), /out of range/);
    await assert.rejects(set('i', 'seven'), /integer/);
    await assert.rejects(set('p', '1'), /only/);
    // The program goes on with the value set.
    const out = outputsOf(dc);
    assert.strictEqual(await ends(dc), 0);
    assert.ok(text(out).includes('-7'), JSON.stringify(out));
  },

  async 'set variables the compiled code relies on'(dc) {
    // The index checks of a[i] and a[k + 2] were left out: i runs over 1..4 in its loop, and k is
    // 2. A value outside those ranges is refused with the range; one inside is set.
    await launchTo(dc, { program: program('guard.pas') }, [7]);
    const frameId = (await top(dc))[0].id;
    const g = (await dc.scopesRequest({ frameId })).body.scopes.find((s) => s.name === 'Globals');
    const set = async (name, value) =>
      (await dc.setVariableRequest({ variablesReference: g.variablesReference, name, value })).body;
    await assert.rejects(set('i', '9'), /^Error: value out of the range the compiled code relies on: 1\.\.4$/);
    await assert.rejects(set('i', '0'), /relies on: 1\.\.4/);
    await assert.rejects(set('k', '3'), /relies on: 2\.\.2/);
    assert.strictEqual((await variablesOf(dc, g.variablesReference)).i.value, '1');
    assert.strictEqual((await set('i', '4')).value, '4');
    assert.strictEqual((await set('k', '2')).value, '2');
    // n, which the program never gives a value, holds one once set (the run checks undefined
    // values).
    assert.strictEqual((await set('n', '3')).value, '3');
    // The body runs once more, with i = 4, and the loop ends.
    const out = outputsOf(dc);
    await dc.setBreakpointsRequest({ source: { path: program('guard.pas') }, breakpoints: [] });
    assert.strictEqual(await ends(dc), 0);
    assert.strictEqual(text(out), '8 3\n');
  },

  async 'step over, into and out of calls'(dc) {
    const out = outputsOf(dc);
    await launchTo(dc, { program: program('calls.pas') }, [21]);
    let stop = await step(dc, 'nextRequest'); // over show(n): its output arrives first
    assert.strictEqual(stop.reason, 'step');
    assert.strictEqual((await top(dc))[0].line, 22);
    assert.ok(text(out).includes('value 24'));
    const again = dc.waitForEvent('stopped');
    await dc.restartRequest({});
    stop = await again;
    assert.strictEqual((await top(dc))[0].line, 21);
    stop = await step(dc, 'stepInRequest');
    let frames = await top(dc);
    assert.deepStrictEqual(frames.map((f) => f.name), ['show', 'calls']);
    assert.strictEqual(frames[0].line, 15);
    stop = await step(dc, 'stepOutRequest');
    frames = await top(dc);
    assert.deepStrictEqual(frames.map((f) => f.name), ['calls']);
    assert.strictEqual(frames[0].line, 22);
    assert.strictEqual(await ends(dc), 0);
  },

  // A goto out of a recursion leaves its frames one return at a time: stepping over the call or
  // out of the routine stops at the label's statement, with the program's frame alone.
  async 'step over and out of a goto out of routines'(dc) {
    const out = outputsOf(dc);
    await launchTo(dc, { program: program('leave.pas') }, [14]);
    let stop = await step(dc, 'nextRequest');
    assert.strictEqual(stop.reason, 'step');
    let frames = await top(dc);
    assert.deepStrictEqual(frames.map((f) => [f.name, f.line]), [['leave', 17]]);
    const again = dc.waitForEvent('stopped');
    await dc.restartRequest({});
    await again;
    await step(dc, 'stepInRequest');
    await step(dc, 'nextRequest');
    await step(dc, 'nextRequest');
    await step(dc, 'stepInRequest');
    frames = await top(dc);
    assert.deepStrictEqual(frames.map((f) => [f.name, f.line]), [['down', 7], ['down', 9], ['leave', 14]]);
    stop = await step(dc, 'stepOutRequest');
    frames = await top(dc);
    assert.deepStrictEqual(frames.map((f) => [f.name, f.line]), [['leave', 17]]);
    assert.strictEqual(await ends(dc), 0);
    assert.ok(text(out).includes('back at depth 4'));
    assert.ok(!text(out).includes('not reached'));
  },

  async 'function break point'(dc) {
    await dc.initializeRequest();
    const configured = dc.waitForEvent('initialized').then(async () => {
      const r = await dc.setFunctionBreakpointsRequest({ breakpoints: [{ name: 'SHOW' }, { name: 'nothing' }] });
      assert.deepStrictEqual(r.body.breakpoints.map((b) => b.verified), [true, false]);
      await dc.configurationDoneRequest();
    });
    const stopped = dc.waitForEvent('stopped');
    await dc.launchRequest({ program: program('calls.pas') });
    await configured;
    assert.strictEqual((await stopped).body.reason, 'function breakpoint');
    assert.strictEqual((await top(dc))[0].name, 'show');
    assert.strictEqual(await ends(dc), 0);
  },

  async 'exception stop on a range error, then survive'(dc) {
    const out = outputsOf(dc);
    const { stopped } = await launchTo(dc, { program: program('fault.pas'), survive: true, record: true });
    assert.strictEqual(stopped.reason, 'exception');
    assert.strictEqual(stopped.text, program('fault.pas') + ':9:5: run-time error: index 5 is outside 1..3 of a');
    const frames = await top(dc);
    assert.strictEqual(frames[0].line, 9);
    const g = await scopeVariables(dc, frames[0].id, 'Globals');
    assert.strictEqual(g.i.value, '5'); // the variables at the fault
    const info = await dc.exceptionInfoRequest({ threadId: 1 });
    assert.strictEqual(info.body.description, stopped.text);
    await assert.rejects(dc.stepBackRequest({ threadId: 1 }), /not at a run-time error/);
    assert.strictEqual(text(out, 'stderr'), ''); // the report comes after the stop
    assert.strictEqual(await ends(dc), 0);
    assert.ok(text(out, 'stderr').startsWith('Integer value out of range.\n'), text(out, 'stderr'));
    assert.strictEqual(text(out), 'after\n');
  },

  async 'undefined values in the variables, and their load stops as an exception'(dc) {
    await launchTo(dc, { program: program('undefined.pas') }, [7]);
    const frames = await top(dc);
    const g = await scopeVariables(dc, frames[0].id, 'Globals');
    assert.strictEqual(g.count.value, 'undefined');
    assert.strictEqual(g.total.value, 'undefined');
    assert.strictEqual(g.r.value, '(a: 1, b: undefined)');
    assert.strictEqual(g.v.value, '(10, undefined, undefined)');
    const evaluated = await dc.evaluateRequest({ expression: 'r.b', frameId: frames[0].id, context: 'hover' });
    assert.strictEqual(evaluated.body.result, 'undefined');
    // A value without one cannot be computed with.
    await assert.rejects(dc.evaluateRequest({ expression: 'count + 1', frameId: frames[0].id, context: 'watch' }), /undefined value/);
    const sum = await dc.evaluateRequest({ expression: 'r.a + v[1]', frameId: frames[0].id, context: 'watch' });
    assert.strictEqual(sum.body.result, '11');
    const stopped = dc.waitForEvent('stopped');
    await dc.continueRequest({ threadId: 1 });
    const at = (await stopped).body;
    assert.strictEqual(at.reason, 'exception');
    assert.strictEqual(at.text, program('undefined.pas') + ':8:3: run-time error: undefined value of count');
    assert.strictEqual((await top(dc))[0].line, 8);
    assert.strictEqual(await ends(dc), 1);
  },

  async 'a run-time error ends the run without survive'(dc) {
    await launchTo(dc, { program: program('fault.pas') });
    assert.strictEqual(await ends(dc), 1);
  },

  async 'output, input file and exit code'(dc) {
    const input = path.join(work, 'echo-input.txt');
    fs.writeFileSync(input, 'hi there\n');
    const out = outputsOf(dc);
    await dc.initializeRequest();
    const exited = dc.waitForEvent('exited');
    await Promise.all([configure(dc), dc.launchRequest({ program: program('echo.pas'), stdin: input, cwd: work })]);
    assert.strictEqual((await exited).body.exitCode, 3);
    assert.strictEqual(text(out), 'hi there\nbye\n');
  },

  async 'restart'(dc) {
    const out = outputsOf(dc);
    await launchTo(dc, { program: program('calls.pas') }, [22]);
    assert.ok(text(out).includes('value 24'));
    const again = dc.waitForEvent('stopped');
    await dc.restartRequest({});
    assert.strictEqual((await again).body.reason, 'breakpoint');
    assert.strictEqual(text(out).split('value 24').length, 3);
    assert.strictEqual(await ends(dc), 0);
  },

  async 'malformed messages'(dc) {
    const seen = [];
    const dispatch = dc.dispatch.bind(dc);
    dc.dispatch = (body) => {
      seen.push(JSON.parse(body));
      dispatch(body);
    };
    const raw = (text) => dc.outputStream.write(text, 'utf8');
    raw('Content-Length: 5\r\n\r\n{"se}');
    raw('Content-Length: nine\r\n\r\n');
    const framed = (body) => `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
    raw(framed('[]'));
    raw(framed('{"seq":7,"type":"event","event":"x"}'));
    raw(framed('{"seq":8,"type":"request"}'));
    // A body over the size limit is dropped whole: the request framed inside it is not read.
    const limit = 16 << 20;
    const inner = framed('{"seq":9,"type":"request","command":"fly"}');
    raw(`Content-Length: ${limit + 1}\r\n\r\n` + inner + 'x'.repeat(limit + 1 - inner.length));
    await assert.rejects(dc.customRequest('fly'), /unknown command fly/);
    await assert.rejects(dc.launchRequest({}), /missing argument program/);
    await assert.rejects(dc.launchRequest({ program: 12 }), /program/);
    await assert.rejects(dc.variablesRequest({}), /not stopped/);
    // One error response for each malformed message, none of them answering a request sent.
    const errors = seen.filter((m) => m.type === 'response' && !m.success && m.command === '');
    assert.deepStrictEqual(errors.map((m) => m.request_seq), [0, 0, 0, 7, 8, 0], JSON.stringify(seen.slice(0, 20)));
    assert.ok(!seen.some((m) => m.request_seq === 9), 'the request inside the dropped body was read');
    // And the adapter goes on.
    const init = await dc.initializeRequest();
    assert.strictEqual(init.body.supportsConfigurationDoneRequest, true);
    await dc.disconnectRequest({});
  },

  async 'compile errors come back as the launch error'(dc) {
    await dc.initializeRequest();
    await assert.rejects(dc.launchRequest({ program: program('broken.pas') }), (e) => {
      assert.match(e.message, /^Compilation of broken\.pas failed:\n/);
      assert.match(e.message, /broken\.pas:3:3: error: 'x' is not declared/);
      return true;
    });
    // A p-code file that does not load is the launch's error too, with the loader's message.
    const bad = path.join(work, 'bad.pcd');
    fs.writeFileSync(bad, ' xyz 1\nq\nq\n');
    await assert.rejects(dc.launchRequest({ program: bad }), (e) => e.message.length > 0 && !/^\.+$/.test(e.message));
    await assert.rejects(dc.launchRequest({ program: path.join(work, 'none.pcd') }), /cannot read/);
  },
};

// total.pas: line 7 adds i (1..5) to sum and line 8 keeps it in a[i]: 1, 3, 6, 10, 15.
const total = program('total.pas');

async function valueOf(dc, expression) {
  const frameId = (await top(dc))[0].id;
  return (await dc.evaluateRequest({ expression, frameId, context: 'watch' })).body.result;
}

scenarios['a condition on the loop counter stops once'] = async (dc) => {
  const init = await dc.initializeRequest();
  for (const c of ['Conditional', 'HitConditional', 'Data'])
    assert.strictEqual(init.body[`supports${c}Breakpoints`], true, c);
  assert.strictEqual(init.body.supportsLogPoints, true);
  const { breakpoints, stopped } = await launchTo(dc, { program: total }, [{ line: 7, condition: 'i = 3' }]);
  assert.strictEqual(breakpoints[0].verified, true);
  assert.strictEqual(stopped.reason, 'breakpoint');
  assert.deepStrictEqual(stopped.hitBreakpointIds, [breakpoints[0].id]);
  assert.strictEqual((await top(dc))[0].line, 7);
  assert.strictEqual(await valueOf(dc, 'i'), '3');
  assert.strictEqual(await valueOf(dc, 'sum + i * 10'), '33'); // expressions, not only paths
  assert.strictEqual(await valueOf(dc, 'i in [1..3]'), 'true');
  assert.strictEqual(await ends(dc), 0); // no other stop
};

scenarios['hit counts: the nth hit, every nth'] = async (dc) => {
  const { stopped } = await launchTo(dc, { program: total }, [{ line: 8, hitCondition: '%2' }]);
  assert.strictEqual(stopped.reason, 'breakpoint');
  assert.strictEqual(await valueOf(dc, 'i'), '2');
  await step(dc, 'continueRequest');
  assert.strictEqual(await valueOf(dc, 'i'), '4');
  // Changed while stopped: the count goes on from the 4 hits so far.
  await dc.setBreakpointsRequest({ source: { path: total }, breakpoints: [{ line: 8, hitCondition: '>=5' }] });
  await step(dc, 'continueRequest');
  assert.strictEqual(await valueOf(dc, 'i'), '5');
  assert.strictEqual(await ends(dc), 0);
};

scenarios['a log point prints and goes on'] = async (dc) => {
  const out = outputsOf(dc);
  await dc.initializeRequest();
  const exited = dc.waitForEvent('exited');
  const set = dc.waitForEvent('initialized').then(async () => {
    const r = await dc.setBreakpointsRequest({
      source: { path: total },
      breakpoints: [{ line: 8, logMessage: 'a[{i}] := {sum} {{sum}}', condition: 'i <> 4' }],
    });
    assert.strictEqual(r.body.breakpoints[0].verified, true);
    await dc.configurationDoneRequest();
  });
  let stops = 0;
  dc.on('stopped', () => stops++);
  await dc.launchRequest({ program: total });
  await set;
  assert.strictEqual((await exited).body.exitCode, 0);
  assert.strictEqual(stops, 0);
  assert.strictEqual(text(out, 'console'), 'a[1] := 1 {sum}\na[2] := 3 {sum}\na[3] := 6 {sum}\na[5] := 15 {sum}\n');
  assert.strictEqual(text(out), 'sum 15\n');
};

scenarios['a bad condition is refused with its message'] = async (dc) => {
  const { breakpoints, stopped } = await launchTo(dc, { program: total }, [
    { line: 7, condition: 'i = ' },
    { line: 8, condition: 'j > 1' },
    { line: 10, hitCondition: 'often' },
    { line: 5 },
  ]);
  assert.deepStrictEqual(breakpoints.map((b) => b.verified), [false, false, false, true]);
  assert.strictEqual(breakpoints[0].message, 'bad condition i =: operand expected at the end');
  assert.strictEqual(breakpoints[1].message, 'bad condition j > 1: unknown name j');
  assert.match(breakpoints[2].message, /^bad hit count often: /);
  assert.strictEqual((await top(dc))[0].line, 5);
  assert.strictEqual(stopped.reason, 'breakpoint');
  assert.strictEqual(await ends(dc), 0); // the refused ones never stop the run
};

scenarios['a data break point on an array element'] = async (dc) => {
  await launchTo(dc, { program: total }, [5]);
  const frameId = (await top(dc))[0].id;
  const info = (await dc.customRequest('dataBreakpointInfo', { name: 'a[3]', frameId })).body;
  assert.deepStrictEqual(info.accessTypes, ['write']);
  const refused = (await dc.customRequest('dataBreakpointInfo', { name: 'i + 1', frameId })).body;
  assert.strictEqual(refused.dataId, null);
  const set = await dc.customRequest('setDataBreakpoints', { breakpoints: [{ dataId: info.dataId }] });
  assert.strictEqual(set.body.breakpoints[0].verified, true);
  const stopped = await step(dc, 'continueRequest');
  assert.strictEqual(stopped.reason, 'data breakpoint');
  assert.deepStrictEqual(stopped.hitBreakpointIds, [set.body.breakpoints[0].id]);
  // Stopped before the next line that runs (the loop's next turn), the new value in place.
  assert.strictEqual(stopped.description, 'a[3] changed from undefined to 6 on line 8');
  assert.strictEqual((await top(dc))[0].line, 7);
  assert.strictEqual(await valueOf(dc, 'a[3]'), '6');
  assert.strictEqual(await valueOf(dc, 'i'), '4');
  assert.strictEqual(await ends(dc), 0); // a[3] does not change again
};

scenarios['pause an endless loop, then disconnect'] = async (dc) => {
  await dc.initializeRequest();
  await Promise.all([configure(dc), dc.launchRequest({ program: program('endless.pas') })]);
  const stopped = dc.waitForEvent('stopped');
  await dc.pauseRequest({ threadId: 1 });
  assert.strictEqual((await stopped).body.reason, 'pause');
  const frames = await top(dc);
  // Wherever the pause request found it (on a slow machine perhaps before the loop).
  assert.ok([5, 6, 7].includes(frames[0].line), JSON.stringify(frames));
  await dc.continueRequest({ threadId: 1 });
  const gone = new Promise((resolve) => dc._adapterProcess.on('exit', resolve));
  await dc.disconnectRequest({});
  await gone; // the adapter, and the program in it, ends
};

// Between break points the program runs at full speed: the far one still stops before its
// line with the values the loops left, a pause still stops an endless loop, and a break point
// set while stopped takes effect.
scenarios['a far break point, a pause and a new break point in a loop'] = async (dc) => {
  const file = program('far.pas');
  const { stopped } = await launchTo(dc, { program: file }, [8]);
  assert.strictEqual(stopped.reason, 'breakpoint');
  let frames = await top(dc);
  assert.strictEqual(frames[0].line, 8);
  const g = await scopeVariables(dc, frames[0].id, 'Globals');
  assert.strictEqual(g.s.value, '500');
  assert.strictEqual(g.n.value, '30000');
  await dc.continueRequest({ threadId: 1 });
  // Time to reach the loop; a loaded machine may still be before it.
  await new Promise((resolve) => setTimeout(resolve, 200));
  const paused = dc.waitForEvent('stopped');
  await dc.pauseRequest({ threadId: 1 });
  assert.strictEqual((await paused).body.reason, 'pause');
  frames = await top(dc);
  assert.ok([9, 10, 11].includes(frames[0].line), JSON.stringify(frames));
  await dc.setBreakpointsRequest({ source: { path: file }, breakpoints: [{ line: 11 }] });
  const hit = await step(dc, 'continueRequest');
  assert.strictEqual(hit.reason, 'breakpoint');
  assert.strictEqual((await top(dc))[0].line, 11);
};

scenarios['a p-code file without symbols'] = async (dc) => {
  const compiled = path.join(work, 'bare.pcd');
  const pc = spawnSync(compiler, ['-o', compiled, program('calls.pas')]);
  assert.strictEqual(pc.status, 0, String(pc.stdout) + String(pc.stderr));
  const text = fs.readFileSync(compiled, 'latin1');
  assert.ok(text.startsWith('i symbols '));
  fs.writeFileSync(compiled, 'i comment ' + text.slice(10), 'latin1');
  const source = { name: 'calls.pas', sourceReference: 1 };
  await dc.initializeRequest();
  const configured = dc.waitForEvent('initialized').then(async () => {
    const r = await dc.setBreakpointsRequest({ source, breakpoints: [{ line: 8 }] });
    assert.deepStrictEqual(r.body.breakpoints.map((b) => [b.verified, b.line]), [[true, 8]]);
    await dc.configurationDoneRequest();
  });
  const stopped = dc.waitForEvent('stopped');
  await dc.launchRequest({ program: compiled });
  await configured;
  assert.strictEqual((await stopped).body.reason, 'breakpoint');
  const frames = await top(dc);
  assert.strictEqual(frames.length, 5);
  assert.deepStrictEqual(frames.map((f) => f.line), [8, 10, 10, 10, 20]);
  assert.strictEqual(frames[4].name, 'main program');
  assert.ok(frames[0].name.startsWith('code '));
  assert.strictEqual(frames[0].source.sourceReference, 1);
  const content = (await dc.sourceRequest({ sourceReference: 1, source })).body.content.split('\n');
  assert.strictEqual(content[7].trim(), 'fact := 1');
  assert.strictEqual(content[19].trim(), 'n := fact(4);');
  const registers = await scopeVariables(dc, frames[0].id, 'Registers');
  assert.deepStrictEqual(Object.keys(registers).slice(0, 5), ['pc', 'sp', 'mp', 'np', 'ep']);
  const stack = await scopeVariables(dc, frames[0].id, 'Stack');
  assert.ok(Object.keys(stack).length > 0);
  await assert.rejects(dc.evaluateRequest({ expression: 'n', frameId: frames[0].id }), /symbols/);
  await dc.setBreakpointsRequest({ source, breakpoints: [] });
  assert.strictEqual(await ends(dc), 0);
};

scenarios['requests before a launch are refused; no thread runs'] = async (dc) => {
  await dc.initializeRequest();
  for (const request of ['continueRequest', 'nextRequest', 'stepInRequest', 'stepOutRequest']) {
    await assert.rejects(dc[request]({ threadId: 1 }), /no program|not stopped/, request);
  }
  await assert.rejects(dc.configurationDoneRequest(), /no program is launched/);
  assert.deepStrictEqual((await dc.threadsRequest()).body.threads, []);
  // Launched but not yet configured: still no thread, and the scratch folder of the compiled
  // program is under $TMPDIR.
  await dc.launchRequest({ program: program('calls.pas') });
  assert.deepStrictEqual((await dc.threadsRequest()).body.threads, []);
  assert.ok(fs.readdirSync(process.env.TMPDIR).some((n) => n.startsWith('zuvu-dap-')));
  const exited = dc.waitForEvent('exited');
  await dc.configurationDoneRequest();
  assert.strictEqual((await exited).body.exitCode, 0);
};

scenarios['set a variable in an unlisted scope; a page of elements'] = async (dc) => {
  await launchTo(dc, { program: program('kinds.pas') }, [36]);
  const frameId = (await top(dc))[0].id;
  const g = (await dc.scopesRequest({ frameId })).body.scopes.find((s) => s.name === 'Globals');
  // No variables request for Globals first.
  const set = await dc.setVariableRequest({ variablesReference: g.variablesReference, name: 'i', value: '99' });
  assert.strictEqual(set.body.value, '99');
  const a = (await dc.evaluateRequest({ expression: 'a', frameId, context: 'watch' })).body;
  const page = async (start, count) =>
    (await dc.variablesRequest({ variablesReference: a.variablesReference, start, count })).body.variables.map(
      (v) => v.name);
  assert.deepStrictEqual(await page(1, 1), ['[2]']);
  assert.deepStrictEqual(await page(0, 2), ['[1]', '[2]']);
  assert.deepStrictEqual(await page(2, 5), ['[3]']);
  const out = outputsOf(dc);
  assert.strictEqual(await ends(dc), 0);
  assert.strictEqual(text(out).trim(), '99');
};

// A hand-made p-code file whose loop has no source-line mark: the interpreter's thread never
// looks at requests, and threads is answered all the same.
scenarios['threads answers while a program runs between marks'] = async (dc) => {
  const spin = path.join(work, 'spin.pcd');
  fs.writeFileSync(spin, 'l1\n ent 0 l2\n ent 1 l3\nl4\n ujp l4\n retp 0\nl2=5\nl3=2\nq\n mst 0\n cup 0 l1\n hlt\nq\n');
  await dc.initializeRequest();
  await Promise.all([configure(dc), dc.launchRequest({ program: spin })]);
  const threads = (await dc.threadsRequest()).body.threads;
  assert.deepStrictEqual(threads.map((t) => t.id), [1]);
  const gone = new Promise((resolve) => dc._adapterProcess.on('exit', resolve));
  dc._adapterProcess.kill('SIGKILL');
  await gone;
};

scenarios['step back and reverse continue through the run record'] = async (dc) => {
  const out = outputsOf(dc);
  const file = program('back.pas');
  const init = await dc.initializeRequest({ adapterID: 'zuvu', linesStartAt1: true, columnsStartAt1: true });
  assert.strictEqual(init.body.supportsStepBack, true);
  const configured = dc.waitForEvent('initialized').then(async () => {
    await dc.setBreakpointsRequest({ source: { path: file }, breakpoints: [{ line: 6 }] });
    await dc.configurationDoneRequest();
  });
  const first = dc.waitForEvent('stopped');
  await dc.launchRequest({ program: file, record: true });
  await configured;
  await first;
  const at = async () => {
    const frame = (await top(dc))[0];
    const g = await scopeVariables(dc, frame.id, 'Globals');
    return [frame.line, g.total.value];
  };
  assert.deepStrictEqual(await at(), [6, '0']);
  for (const total of ['10', '30']) {
    assert.strictEqual((await step(dc, 'continueRequest')).reason, 'breakpoint');
    assert.deepStrictEqual(await at(), [6, total]);
  }
  // Back to the hits before, then to the oldest line recorded, which says so.
  for (const total of ['10', '0']) {
    assert.strictEqual((await step(dc, 'reverseContinueRequest')).reason, 'breakpoint');
    assert.deepStrictEqual(await at(), [6, total]);
  }
  await assert.rejects(
    dc.setVariableRequest({ variablesReference: 1, name: 'total', value: '5' }), /past/);
  assert.strictEqual((await step(dc, 'reverseContinueRequest')).reason, 'step');
  assert.deepStrictEqual(await at(), [4, '0']);
  assert.ok(text(out, 'console').includes('The oldest line recorded'), JSON.stringify(out));
  // Forward again: the record replays the hits up to the present.
  for (const total of ['0', '10', '30']) {
    assert.strictEqual((await step(dc, 'continueRequest')).reason, 'breakpoint');
    assert.deepStrictEqual(await at(), [6, total]);
  }
  await dc.setBreakpointsRequest({ source: { path: file }, breakpoints: [] });
  for (const line of [7, 8, 9]) {
    await step(dc, 'nextRequest');
    assert.strictEqual((await at())[0], line);
  }
  // Back over the assignment: the old value; forward to the present, and on to the end.
  assert.deepStrictEqual(await at(), [9, '99']);
  await step(dc, 'stepBackRequest');
  assert.deepStrictEqual(await at(), [8, '60']);
  await step(dc, 'nextRequest');
  assert.deepStrictEqual(await at(), [9, '99']);
  assert.strictEqual(await ends(dc), 0);
  assert.strictEqual(text(out), 'total 60\ndone\n'); // nothing written twice
};

scenarios['a variable set goes back with the line before it'] = async (dc) => {
  const file = program('back.pas');
  await dc.initializeRequest({ adapterID: 'zuvu', linesStartAt1: true, columnsStartAt1: true });
  const configured = dc.waitForEvent('initialized').then(async () => {
    await dc.setBreakpointsRequest({ source: { path: file }, breakpoints: [{ line: 8 }] });
    await dc.configurationDoneRequest();
  });
  const first = dc.waitForEvent('stopped');
  await dc.launchRequest({ program: file, record: true, checkUndefined: false });
  await configured;
  await first;
  const at = async () => {
    const frame = (await top(dc))[0];
    const g = await scopeVariables(dc, frame.id, 'Globals');
    return [frame.line, g.k.value];
  };
  assert.deepStrictEqual(await at(), [8, '4']);
  const frameId = (await top(dc))[0].id;
  const g = (await dc.scopesRequest({ frameId })).body.scopes.find((s) => s.name === 'Globals');
  await dc.setVariableRequest({ variablesReference: g.variablesReference, name: 'k', value: '7' });
  // Line 7 wrote nothing of k: the line before shows k as it was, and forward it is set again.
  await step(dc, 'stepBackRequest');
  assert.deepStrictEqual(await at(), [7, '4']);
  await step(dc, 'nextRequest');
  assert.deepStrictEqual(await at(), [8, '7']);
  assert.strictEqual(await ends(dc), 0);
};

scenarios['over a TCP port'] = null;

// Every scenario but the malformed messages compiles its program with zuvu-pc.
const compilerFree = new Set(['malformed messages']);
const compiler = path.join(path.dirname(adapter), 'zuvu-pc');

scenarios['terminate, and run-time errors not stopped at'] = async (dc) => {
  await dc.initializeRequest();
  await Promise.all([configure(dc), dc.launchRequest({ program: program('endless.pas') })]);
  const terminated = dc.waitForEvent('terminated');
  await dc.terminateRequest({});
  await terminated;
  // Without the exception filter the report is written and the countdown ends the run at once.
  const out = outputsOf(dc);
  const exited = dc.waitForEvent('exited');
  const stopped = [];
  dc.on('stopped', (e) => stopped.push(e.body));
  await dc.setExceptionBreakpointsRequest({ filters: [] });
  await dc.restartRequest({ arguments: { program: program('fault.pas') } });
  assert.strictEqual((await exited).body.exitCode, 1);
  assert.deepStrictEqual(stopped, []);
  assert.ok(text(out, 'stderr').includes('P-code file source line: 9'), text(out, 'stderr'));
};

scenarios['a client that counts lines from 0'] = async (dc) => {
  await dc.initializeRequest({ adapterID: 'zuvu', linesStartAt1: false, columnsStartAt1: false });
  const configured = dc.waitForEvent('initialized').then(async () => {
    const r = await dc.setBreakpointsRequest({ source: { path: program('calls.pas') }, breakpoints: [{ line: 18 }] });
    assert.strictEqual(r.body.breakpoints[0].line, 19); // line 19 of the file moves to its 20
    await dc.configurationDoneRequest();
  });
  const stopped = dc.waitForEvent('stopped');
  await dc.launchRequest({ program: program('calls.pas') });
  await configured;
  await stopped;
  const frames = await top(dc);
  assert.deepStrictEqual([frames[0].line, frames[0].column], [19, 0]);
  assert.strictEqual(await ends(dc), 0);
};

scenarios['arguments bind the program\'s files'] = async (dc) => {
  fs.writeFileSync(path.join(work, 'mydata.txt'), 'abc\n');
  const out = outputsOf(dc);
  await launchTo(dc, { program: program('count.pas'), args: ['mydata.txt'], cwd: work }, [13]);
  // File variables show what they are bound to.
  const g = await scopeVariables(dc, (await top(dc))[0].id, 'Globals');
  assert.ok(g.data.value.endsWith("'mydata.txt'"), g.data.value);
  assert.ok(g.output.value.endsWith('standard output'), g.output.value);
  assert.strictEqual(g.n.value, '4');
  assert.strictEqual(await ends(dc), 0);
  assert.strictEqual(text(out), 'chars 4\n');
};

scenarios['the editor going away ends the program and the adapter'] = async (dc) => {
  await dc.initializeRequest();
  await Promise.all([configure(dc), dc.launchRequest({ program: program('endless.pas') })]);
  const gone = new Promise((resolve) => dc._adapterProcess.on('exit', resolve));
  dc._adapterProcess.stdin.end(); // no disconnect: the stream just closes
  await gone;
};

// Over a TCP connection: the adapter names the free port it took, the client connects there.
async function overPort() {
  const child = spawn(adapter, ['--port', '0'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const gone = new Promise((resolve) => child.on('exit', resolve));
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    child.stderr.on('data', (d) => {
      seen += d;
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(seen);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', () => reject(new Error(`the adapter ended: ${seen}`)));
  });
  const dc = new DebugClient(adapter, '--stdio', 'zuvu');
  await dc.start(port);
  const { stopped } = await launchTo(dc, { program: program('calls.pas'), stopOnEntry: true });
  assert.strictEqual(stopped.reason, 'entry');
  assert.strictEqual(await ends(dc), 0);
  await dc.disconnectRequest({});
  await gone;
}

async function main() {
  // The adapter's scratch folders go under $TMPDIR.
  process.env.TMPDIR = path.join(work, 'tmp');
  fs.mkdirSync(process.env.TMPDIR, { recursive: true });
  let names = Object.keys(scenarios).filter((n) => only.length === 0 || only.includes(n));
  if (!fs.existsSync(compiler)) {
    const skipped = names.filter((n) => !compilerFree.has(n));
    console.log(`(no ${compiler}: ${skipped.length} scenarios that compile Pascal not run)`);
    names = names.filter((n) => compilerFree.has(n));
  }
  let failed = 0;
  const queue = names.slice();
  async function worker() {
    for (let name; (name = queue.shift()) !== undefined; ) {
      try {
        await (name === 'over a TCP port' ? overPort() : session(scenarios[name]));
        console.log(`ok   ${name}`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${name}\n${e && e.stack ? e.stack : e}`);
      }
    }
  }
  // A promise that never settles would let node end quietly with status 0.
  const guard = setTimeout(() => {
    console.log('FAIL the scenarios did not finish in 100 s');
    process.exit(1);
  }, 100000);
  await Promise.all([worker(), worker(), worker(), worker()]);
  clearTimeout(guard);
  console.log(`${names.length - failed} of ${names.length} scenarios passed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();
