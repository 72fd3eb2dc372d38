// The page's side of the program: where its output lines go, the loading notice, and
// the service worker that keeps the game playable offline.
(function() {
  var log = document.getElementById('log');
  var query = location.search;
  // Scripted runs show their lines on the page as well as in the console.
  if (/[?&](autoplay|monkey|trace)\b/.test(query)) document.body.classList.add('log-shown');
  function append(line) {
    log.textContent += line + '\n';
    if (log.textContent.length > 200000) log.textContent = log.textContent.slice(-100000);
    log.scrollTop = log.scrollHeight;
  }
  window.Module = {
    canvas: document.getElementById('canvas'),
    // The asset packs' data sit beside their loaders.
    locateFile: function(path, prefix) { return (prefix || '') + (/\.data$/.test(path) ? 'packs/' : '') + path; },
    print: function(line) { console.log(line); append(line); },
    printErr: function(line) { console.warn(line); append(line); },
    onRuntimeInitialized: function() {
      var loading = document.getElementById('loading');
      if (loading) loading.remove();
      Module.firstFrameAt = performance.now();
    },
  };
  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !/[?&]no-offline\b/.test(query)) {
    navigator.serviceWorker.register('service-worker.js').catch(function(error) {
      console.warn('no offline play: ' + error);
    });
  }
})();
