// Runs before the game starts (and in every worker, where only the first lines matter): the
// command line, and the save folder kept in the browser's IndexedDB (IDBFS), so progress
// survives a reload.
Module.arguments = ['--content', '/content', '--save-dir', '/save/brenvolt'];
// The page's query adds options: brenvolt.html?scene=Home&level=2 runs with --scene Home --level 2.
if (typeof location !== 'undefined') {
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (/^[a-z-]+$/.test(key)) Module.arguments.push('--' + key, value);
  });
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // No HOME, so no raster cache folder: the page's file system is memory, gone at the next
  // visit, and each cache write would hold a thread, its stack and a copy of the raster until
  // the game ends, which in a page is never.
  ENV.HOME = undefined;
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  Module.addRunDependency('save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('brenvolt: the saved progress could not be read: ' + error);
    Module.removeRunDependency('save');
  });
  // The store commits every write to the in-memory file system; this copies it to IndexedDB.
  // A copy taken in the middle of a write holds SQLite's journal, which rolls it back on the
  // next start, so what is kept is always a whole state.
  var syncing = false;
  function persist() {
    if (syncing) return;
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('brenvolt: the progress could not be saved: ' + error);
    });
  }
  Module.brenvoltPersist = persist;
  setInterval(persist, 1000);
  document.addEventListener('visibilitychange', function () { if (document.hidden) persist(); });
  window.addEventListener('pagehide', persist);
});
