// Starts the game on the page: checks for WebGL 2, downloads the program (game.wasm) and the
// content (game.data) with a progress bar, then runs game.js with both. window.hive is the page's
// door for tests: state() is the game's state, runScenario(text) runs a scenario on it, events
// lists what the page went through.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var message = document.getElementById('message');
  var fill = document.getElementById('fill');
  var hive = (window.hive = { events: [], firstFrameAt: null });

  function say(kind, text) {
    hive.events.push(kind);
    loading.className = kind === 'failed' ? 'failed' : kind === 'waiting' ? 'waiting' : '';
    loading.style.display = '';
    message.textContent = text;
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    say('failed', 'Hive Island needs WebGL 2, which this browser does not offer or has turned off. ' +
      'Try a recent Chrome, Firefox, Safari or Edge, with hardware acceleration on.');
    hive.failure = 'nowebgl';
    return;
  }

  var files = ['game.wasm', 'game.data'];
  var got = [0, 0], total = [0, 0];
  function progress() {
    var sum = got[0] + got[1], all = total[0] + total[1];
    fill.style.width = (all ? Math.min(100, (100 * sum) / all) : 0).toFixed(1) + '%';
    message.textContent = 'Loading Hive Island… ' + (sum / 1048576).toFixed(1) + ' of ' + (all / 1048576).toFixed(1) + ' MB';
  }
  function download(i) {
    return fetch(files[i]).then(function (response) {
      if (!response.ok) throw new Error(files[i] + ' (HTTP ' + response.status + ')');
      total[i] = Number(response.headers.get('Content-Length')) || 0;
      var reader = response.body.getReader(), chunks = [];
      function pump() {
        return reader.read().then(function (part) {
          if (part.done) {
            var bytes = new Uint8Array(got[i]), at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(part.value);
          got[i] += part.value.length;
          if (got[i] > total[i]) total[i] = got[i];
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  Promise.all([download(0), download(1)]).then(function (buffers) {
    message.textContent = 'Starting…';
    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: buffers[0],
      getPreloadedPackage: function () { return buffers[1]; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      hiveEvent: function (kind, text) {
        if (kind === 'firstframe') {
          hive.firstFrameAt = performance.now();
          hive.events.push(kind);
          loading.style.display = 'none';
        } else if (kind === 'nowebgl') {
          hive.failure = kind;
          say('failed', 'Hive Island needs WebGL 2, and this page could not get it.');
        } else if (kind === 'waiting') {
          say('waiting', text);
        } else if (kind === 'storeheld') {
          hive.events.push(kind);
          if (loading.className === 'waiting') say('starting', 'Starting…');
        } else if (kind === 'error') {
          hive.failure = text;
          say('failed', text);
        } else {
          hive.events.push(kind);
        }
      },
      onRuntimeInitialized: function () {
        hive.state = function () { return JSON.parse(Module.ccall('hive_state', 'string', [], [])); };
        hive.runScenario = function (text) {
          return JSON.parse(Module.ccall('hive_run_scenario', 'string', ['string'], [text]));
        };
        hive.store = Module.hiveStore;
      },
    };
    var script = document.createElement('script');
    script.src = 'game.js';
    document.body.appendChild(script);
  }).catch(function (error) {
    hive.failure = 'download';
    say('failed', 'Hive Island could not be downloaded: ' + error.message + '. Check the connection and reload.');
  });
})();
