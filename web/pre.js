// Runs inside the game's module before main(): the data directory in IndexedDB, and the
// calls the game makes to keep it there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  var dir = '/data';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('qt-storage');
  FS.syncfs(true, function(err) {
    if (err) console.warn('storage: could not read the saved data (' + err + '); starting fresh');
    removeRunDependency('qt-storage');
  });
  // One sync at a time; asks that arrive meanwhile become one more sync afterwards.
  var syncing = false, again = false;
  Module.qtPersist = function() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      if (err) console.warn('storage: could not store the saved data (' + err + ')');
      syncing = false;
      if (again) { again = false; Module.qtPersist(); }
      else if (Module.qtPersisted) Module.qtPersisted();
    });
  };
  Module.qtSyncing = function() { return syncing; };
  Module.FS = FS;
});
