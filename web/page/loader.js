// The page's loader: fetches the game (code, wasm and what the main menu's first frame
// needs) with one progress bar and hands it to the module; once the first frame shows, it
// fetches the rest of the resources (the other screens, the match, the music) into the
// game's file system, and registers the service worker that lets the game start offline.
//
// ?args=... passes the game's command line (words split on spaces, "double quotes" group);
// a --script FILE given there is fetched from the page's site and put where the game
// reads it, so the automation scripts run in the page too. A command line that may reach
// any resource (another match, another scene, a script, a simulation) waits for all of
// them before the game starts.
(function () {
  'use strict';
  var VERSION = '@VERSION@';
  var SIZES = @SIZES@;
  var FILES = ['quobble-tennis.js', 'quobble-tennis.wasm', 'quobble-tennis.data'];

  var progress = document.getElementById('progress');
  var statusLine = document.getElementById('status');
  var loading = document.getElementById('loading');
  var received = {};
  var total = FILES.reduce(function (sum, f) { return sum + SIZES[f]; }, 0);
  window.qtTimes = { navigation: 0 };

  function megabytes(n) { return (n / 1048576).toFixed(1); }
  function showProgress() {
    var got = 0;
    for (var f in received) got += received[f];
    got = Math.min(got, total);
    progress.style.width = (100 * got / total).toFixed(1) + '%';
    statusLine.textContent = megabytes(got) + ' of ' + megabytes(total) + ' MB';
  }
  function fail(message) {
    statusLine.textContent = message;
    console.error('quobble-tennis: ' + message);
  }

  function splitArgs(text) {
    var out = [], re = /"([^"]*)"|(\S+)/g, m;
    while ((m = re.exec(text))) out.push(m[1] !== undefined ? m[1] : m[2]);
    return out;
  }

  // Bytes as they arrive; the total is known from the build, so the bar does not depend
  // on the server's Content-Length (which is the compressed size).
  function fetchBytes(name) {
    received[name] = 0;
    return fetch(name + '?v=' + VERSION).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { received[name] = b.byteLength; showProgress(); return b; });
      }
      var reader = response.body.getReader(), chunks = [], length = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(length), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(step.value);
          length += step.value.length;
          received[name] = length;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  // The second package: a 32-bit length, a JSON index of [path, size], the files.
  function unpackMore(buffer) {
    var view = new DataView(buffer), length = view.getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    var at = 4 + length;
    index.forEach(function (entry) {
      var file = '/Resources/' + entry[0];
      FS.mkdirTree(file.replace(/\/[^\/]*$/, ''));
      FS.writeFile(file, new Uint8Array(buffer, at, entry[1]));
      at += entry[1];
    });
    window.qtTimes.more = performance.now();
  }
  function fetchMore() {
    return fetch('quobble-tennis-more.data?v=' + VERSION).then(function (r) {
      if (!r.ok) throw new Error('quobble-tennis-more.data: HTTP ' + r.status);
      return r.arrayBuffer();
    });
  }
  // Until the rest of the resources is in, touches and clicks stop before the canvas: a
  // screen opened from the menu sooner would be built without its pictures. Keys go
  // through. Returns the function that lets them through again.
  function holdTaps() {
    var types = ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'mousedown', 'mouseup'];
    var stop = function (e) { if (e.target === Module.canvas) e.stopPropagation(); };
    types.forEach(function (t) { window.addEventListener(t, stop, true); });
    window.qtTimes.holdingTaps = true;
    return function () {
      types.forEach(function (t) { window.removeEventListener(t, stop, true); });
      window.qtTimes.holdingTaps = false;
    };
  }
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (e) {
      console.warn('quobble-tennis: no offline copy (' + e.message + ')');
    });
  }

  var args = splitArgs(new URLSearchParams(location.search).get('args') || '');
  var needsAll = args.some(function (a) {
    return ['--headless', '--simulate', '--script', '--player', '--opponent', '--venue', '--scene'].indexOf(a) >= 0;
  });
  var more = needsAll ? fetchMore() : null;
  var scriptAt = args.indexOf('--script');
  var scriptPath = scriptAt >= 0 && scriptAt + 1 < args.length ? args[scriptAt + 1] : null;
  var scriptText = scriptPath
    ? fetch(scriptPath).then(function (r) { if (!r.ok) throw new Error(scriptPath + ': HTTP ' + r.status); return r.text(); })
    : Promise.resolve(null);

  var downloads = FILES.map(fetchBytes);
  Promise.all(downloads.concat([scriptText, more])).then(function (parts) {
    var code = parts[0], wasm = parts[1], data = parts[2], script = parts[3], rest = parts[4];
    window.qtTimes.downloaded = performance.now();
    statusLine.textContent = 'Starting…';
    window.Module = {
      arguments: args,
      canvas: document.getElementById('canvas'),
      print: function (line) { console.log(line); },
      printErr: function (line) { (/^error: /.test(line) ? console.error : console.warn)(line); },
      locateFile: function (path) { return path + '?v=' + VERSION; },
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (r) { done(r.instance, r.module); },
                                                    function (e) { fail('cannot start the game (' + e + ')'); });
        return {};
      },
      getPreloadedPackage: function () { return data; },
      preRun: [function () {
        if (rest) unpackMore(rest);
        if (script === null) return;
        var dir = scriptPath.replace(/\/[^\/]*$/, '');
        if (dir && dir !== scriptPath) FS.mkdirTree(dir);
        FS.writeFile(scriptPath, script);
      }],
      qtStarted: function () {
        window.qtTimes.started = performance.now();
        // The first frame runs in the next animation callback; show it, not the overlay.
        requestAnimationFrame(function () {
          requestAnimationFrame(function () {
            window.qtTimes.firstFrame = performance.now();
            loading.classList.add('gone');
            if (!rest) {
              var release = holdTaps();
              fetchMore().then(function (buffer) {
                unpackMore(buffer);
                Module.ccall('qt_resources_arrived', null, [], []);
              }).catch(function (e) {
                console.warn('quobble-tennis: some resources are missing (' + e.message + ')');
              }).then(release);
            }
            registerWorker();
          });
        });
      },
      qtExit: function (code) { window.qtExitCode = code; },
      onAbort: function (what) { fail('the game stopped (' + what + ')'); }
    };
    var tag = document.createElement('script');
    tag.src = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    document.body.appendChild(tag);
  }).catch(function (e) { fail('cannot load the game: ' + e.message); });
})();
