// One of the editor's workers: runs the WebAssembly core (the game's board
// rules, the simulator's bot and statistics, the level check) off the page's
// thread. Messages in:
//   {type: 'check', id, number, text, planets}      -> {type: 'check', id, problems}
//   {type: 'play', id, text, first, count, seed, reference}
//        -> {type: 'plays', id, first, runs} after each batch, then {type: 'played', id}
//   {type: 'cancel'}                                  stops the plays under way
//   {type: 'summary', id, number, reference, runs}   -> {type: 'summary', id, line}
// A play job runs in small batches and yields between them, so that a cancel
// (the designer drew again) is heard within one batch.
'use strict';

importScripts('editor-core.js');

let core = null;
let loadedText = null;
let currentJob = 0;
const waiting = [];

// Yields to the message queue without the clamping of nested timers.
const channel = new MessageChannel();
const resumes = [];
channel.port1.onmessage = () => resumes.shift()();
function yieldNow() {
  return new Promise((resolve) => {
    resumes.push(resolve);
    channel.port2.postMessage(0);
  });
}

// Calls fn(pointer, size) with the text's bytes in the core's memory: a file's bytes
// as they were (the page reads files byte by byte into characters 0 to 255), so that
// NUL bytes and the rest reach the rules and the check unchanged.
function withBytes(text, fn) {
  let bytes;
  if (/^[\u0000-\u00ff]*$/.test(text)) {
    bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  } else {
    bytes = new TextEncoder().encode(text);
  }
  const at = core._malloc(Math.max(bytes.length, 1));
  core.HEAPU8.set(bytes, at);
  try {
    return fn(at, bytes.length);
  } finally {
    core._free(at);
  }
}

function load(text) {
  if (text === loadedText) return;
  withBytes(text, (at, size) => core.ccall('editorLoad', null, ['number', 'number'], [at, size]));
  loadedText = text;
}

async function play(job) {
  currentJob = job.id;
  let run = job.first;
  const end = job.first + job.count;
  let batch = 2;
  while (run < end) {
    if (currentJob !== job.id) return;
    load(job.text);
    const n = Math.min(batch, end - run);
    const started = performance.now();
    const runs = core.ccall('editorPlay', 'string', ['number', 'number', 'number', 'number'],
      [run, n, job.seed, job.reference]);
    postMessage({ type: 'plays', id: job.id, first: run, runs, ms: performance.now() - started });
    run += n;
    batch = Math.min(batch * 2, 16);
    await yieldNow();
  }
  if (currentJob === job.id) postMessage({ type: 'played', id: job.id });
}

function handle(msg) {
  switch (msg.type) {
    case 'check': {
      const answer = withBytes(msg.text, (at, size) => core.ccall('editorCheck', 'string',
        ['number', 'number', 'number', 'string'], [msg.number, at, size, msg.planets]));
      postMessage({ type: 'check', id: msg.id, problems: JSON.parse(answer) });
      break;
    }
    case 'play':
      play(msg);
      break;
    case 'cancel':
      currentJob = 0;
      break;
    case 'summary': {
      const line = core.ccall('editorSummary', 'string', ['number', 'number', 'string'],
        [msg.number, msg.reference, msg.runs]);
      postMessage({ type: 'summary', id: msg.id, line });
      break;
    }
    default:
      break;
  }
}

function start(compiled) {
  createEditorCore({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance));
      return {};
    },
  }).then((m) => {
    core = m;
    postMessage({ type: 'ready' });
    while (waiting.length > 0) handle(waiting.shift());
  });
}

onmessage = (e) => {
  if (e.data.type === 'module') {
    if (core === null) start(e.data.module);
    return;
  }
  if (e.data.type === 'cancel') currentJob = 0;
  if (core === null) waiting.push(e.data);
  else handle(e.data);
};
