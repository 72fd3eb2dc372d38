// Before main(): the writable folder /data is the browser's IndexedDB storage, read back
// whole before the game starts so that its settings survive a reload.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gloamveil-storage');
  FS.syncfs(true, function(error) {
    if (error) console.warn('the browser storage cannot be read: ' + error);
    removeRunDependency('gloamveil-storage');
  });
});
