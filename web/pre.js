// The page side of the web build, joined to the program's script (--pre-js).
//  - The preference store's folder, /data (passed as --data-dir), is kept in the browser's
//    IndexedDB: it is read in before the program starts, and written back after each save of
//    the store (the program calls Module.tlPersist). Writes are queued one at a time; a failed
//    one is said once and tried again every 2 s. When the stored folder cannot be read, nothing
//    is ever written back, so what is stored is never replaced by an empty folder.
//  - Module.tlFirstFrame and Module.tlEnded are the program's news for the page: the first
//    frame is on screen (its time since navigation is kept in Module.tlFirstFrameMs), the game
//    has ended.
//  - Module.tlScene(), Module.tlScreenPoint(path) and Module.tlText(path) ask the running game; Module.tlStoredPref(key)
//    reads a value from the saved preference file and Module.tlStoreIdle() says whether every save
//    has reached the browser's storage (for the page's tests).
var tlData = "/data";
var tlStore = { readable: false, syncing: false, again: false, failing: false, retry: null };

Module["arguments"] = ["--data-dir", tlData].concat(Module["arguments"] || []);

Module["preRun"] = [].concat(Module["preRun"] || [], [function () {
  FS.mkdir(tlData);
  try {
    FS.mount(IDBFS, {}, tlData);
  } catch (e) {
    err("web: the browser's storage cannot be used (" + e + "); settings last until the page closes");
    return;
  }
  addRunDependency("tl-data");
  FS.syncfs(true, function (e) {
    if (e) {
      err("web: the saved settings cannot be read (" + e + "); settings last until the page closes");
    } else {
      tlStore.readable = true;
    }
    removeRunDependency("tl-data");
  });
}]);

Module["tlPersist"] = function () {
  if (!tlStore.readable) return;
  if (tlStore.syncing) {
    tlStore.again = true;
    return;
  }
  tlStore.syncing = true;
  FS.syncfs(false, function (e) {
    tlStore.syncing = false;
    if (e) {
      if (!tlStore.failing) err("web: cannot keep the settings in the browser's storage (" + e + "); trying again every 2 s");
      tlStore.failing = true;
      if (!tlStore.retry) {
        tlStore.retry = setTimeout(function () {
          tlStore.retry = null;
          Module["tlPersist"]();
        }, 2000);
      }
      return;
    }
    if (tlStore.failing) out("web: settings kept in the browser's storage again");
    tlStore.failing = false;
    if (tlStore.again) {
      tlStore.again = false;
      Module["tlPersist"]();
    }
  });
};

Module["tlScene"] = function () {
  Module["_tl_web_scene"]();
  return Module["tlAnswer"];
};

Module["tlScreenPoint"] = function (path) {
  ccall("tl_web_screen_point", null, ["string"], [path]);
  var parts = Module["tlAnswer"].split(" ");
  return parts.length == 2 ? { x: parseFloat(parts[0]), y: parseFloat(parts[1]) } : null;
};

Module["tlText"] = function (path) {
  ccall("tl_web_text", null, ["string"], [path]);
  return Module["tlAnswer"];
};

Module["tlStoredPref"] = function (key) {
  var text;
  try {
    text = FS.readFile(tlData + "/prefs.txt", { encoding: "utf8" });
  } catch (e) {
    return null;
  }
  var quoted = '"' + key.replace(/[\\"]/g, "\\$&") + '"';
  var lines = text.split("\n");
  for (var i = 1; i < lines.length; ++i) {
    if (lines[i].substr(2, quoted.length + 1) == quoted + " ") return lines[i].substr(quoted.length + 3);
  }
  return null;
};

Module["tlStoreIdle"] = function () {
  return tlStore.readable && !tlStore.syncing && !tlStore.again && !tlStore.failing;
};
