// Runs inside game.js before the game's main: the preference store's folder /data lives in
// IndexedDB (Emscripten's IDBFS). It is loaded before main and copied back after each commit of the
// store (Module.hiveSync, which the game calls). One tab at a time holds it: a second tab of the
// page says so and waits until the first one closes, so two copies never write over each other.
Module.hiveStore = { requested: 0, synced: 0, failed: 0, busy: false };

Module.hiveSync = function () {
  var store = Module.hiveStore;
  store.requested++;
  if (store.busy) return;  // the copy after this one's end takes the newer writes too
  store.busy = true;
  var covers = store.requested;
  FS.syncfs(false, function (error) {
    store.busy = false;
    if (error) {
      store.failed++;
      console.error('store: could not copy the progress to IndexedDB: ' + error);
    } else {
      store.synced = covers;
    }
    if (store.requested > covers) {
      store.requested--;  // counted again by the call below
      Module.hiveSync();
    }
  });
};

Module.preRun = (Module.preRun || []).concat([function () {
  addRunDependency('hive-store');
  function open() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function (error) {
      if (error) console.error('store: could not load the progress from IndexedDB: ' + error);
      removeRunDependency('hive-store');
    });
  }
  function hold() {
    if (Module.hiveEvent) Module.hiveEvent('storeheld', '');
    open();
    return new Promise(function () {});  // held for as long as the page is open
  }
  if (!navigator.locks) {
    console.warn('store: this browser cannot tell whether another tab has the game open');
    open();
    return;
  }
  navigator.locks.request('hive-island-store', { ifAvailable: true }, function (lock) {
    if (lock) return hold();
    if (Module.hiveEvent)
      Module.hiveEvent('waiting', 'Hive Island is already open in another tab. Close it, and the game goes on here.');
    return navigator.locks.request('hive-island-store', hold);
  });
  // Whatever is still being written when the page goes away.
  addEventListener('pagehide', function () { if (Module.hiveStore.requested > Module.hiveStore.synced) Module.hiveSync(); });
}]);
