// The browser side of the web platform layer: the preference store on IndexedDB, web requests
// on fetch, sound on Web Audio and the page's canvas. Linked into skyhull.js with --js-library;
// the C++ side is in the web/ folders beside each engine module.

mergeInto(LibraryManager.library, {
  // ---- Preference store -----------------------------------------------------------------------
  // One IndexedDB database per store, object store "prefs", one record {k: kind, v: value} per
  // key (kind 0 int, 1 float, 2 string). The database is read whole before main() runs, so reads
  // are answered from memory at once; every change goes into the view at once and into its own
  // readwrite transaction (a batch: one transaction for all its changes). A change counts as
  // stored only once its transaction has completed; IndexedDB runs readwrite transactions on
  // one store in the order they were made, and each is all-or-nothing.
  $SkyhullPrefs__postset: 'addOnPreRun(function() { SkyhullPrefs.preload(); });',
  $SkyhullPrefs: {
    snapshot: null,  // {name, db, records: Map, error, skipped}
    stores: [],
    defaultName: function() {
      return (typeof Module !== 'undefined' && Module['skyhullPrefsName']) || 'skyhull';
    },
    preload: function() {
      var name = SkyhullPrefs.defaultName();
      var snapshot = {name: name, db: null, records: new Map(), error: '', skipped: 0};
      SkyhullPrefs.snapshot = snapshot;
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        snapshot.error = 'this browser offers no IndexedDB';
        return;
      }
      addRunDependency('skyhull-prefs');
      var done = function() { removeRunDependency('skyhull-prefs'); };
      var request;
      try {
        request = indexedDB.open(name, 1);
      } catch (e) {
        snapshot.error = 'IndexedDB refused to open the store: ' + e;
        done();
        return;
      }
      request.onupgradeneeded = function() {
        var db = request.result;
        if (!db.objectStoreNames.contains('prefs')) db.createObjectStore('prefs');
      };
      request.onblocked = function() {
        snapshot.error = 'the store is held open by an older page of the game';
      };
      request.onerror = function() {
        snapshot.error = 'IndexedDB could not open the store: ' + (request.error ? request.error.message : 'unknown error');
        done();
      };
      request.onsuccess = function() {
        var db = request.result;
        if (!db.objectStoreNames.contains('prefs')) {
          snapshot.error = 'the browser store has no preference table';
          db.close();
          done();
          return;
        }
        db.onversionchange = function() { db.close(); };
        var t;
        try {
          t = db.transaction('prefs', 'readonly');
        } catch (e) {
          snapshot.error = 'the browser store cannot be read: ' + e;
          db.close();
          done();
          return;
        }
        var cursorRequest = t.objectStore('prefs').openCursor();
        cursorRequest.onsuccess = function() {
          var cursor = cursorRequest.result;
          if (!cursor) return;
          var record = SkyhullPrefs.valid(cursor.key, cursor.value);
          if (record) snapshot.records.set(cursor.key, record); else snapshot.skipped++;
          cursor.continue();
        };
        t.oncomplete = function() {
          snapshot.db = db;
          done();
        };
        t.onabort = t.onerror = function() {
          snapshot.error = 'the browser store cannot be read: ' + (t.error ? t.error.message : 'aborted');
          snapshot.records = new Map();
          db.close();
          done();
        };
      };
    },
    // A record as stored, or null for one no version of the game writes (it reads as absent,
    // as an ill-typed row does in the desktop store).
    valid: function(key, value) {
      if (typeof key !== 'string' || !value || typeof value !== 'object') return null;
      var k = value.k, v = value.v;
      if (k === 0 && typeof v === 'number' && Number.isInteger(v) && v >= -2147483648 && v <= 2147483647) return {k: 0, v: v};
      if (k === 1 && typeof v === 'number') return {k: 1, v: v};
      if (k === 2 && typeof v === 'string') return {k: 2, v: v};
      return null;
    },
    store: function(handle) { return SkyhullPrefs.stores[handle]; },
    // Sends the store's queued change groups, each as one transaction.
    flush: function(store) {
      if (!store.db) return;
      while (store.queue.length > 0) {
        var group = store.queue[0];
        var t;
        try {
          t = store.db.transaction('prefs', 'readwrite');
          var os = t.objectStore('prefs');
          for (var i = 0; i < group.length; i++) {
            var op = group[i];
            if (op.clear) os.clear();
            else if (op.record) os.put(op.record, op.key);
            else os.delete(op.key);
          }
        } catch (e) {
          if (!store.warned) console.warn('preference store ' + store.name + ': a change could not be sent (' + e + '); it is retried');
          store.warned = true;
          return;  // stays queued, in order, for the next Save or change
        }
        store.queue.shift();
        store.inFlight++;
        (function(group, t) {
          t.oncomplete = function() {
            store.inFlight--;
            store.stored++;
          };
          t.onabort = function() {
            store.inFlight--;
            if (!store.warned) console.warn('preference store ' + store.name + ': a transaction failed (' + (t.error ? t.error.message : 'aborted') + '); it is retried');
            store.warned = true;
            store.failed.push(group);
          };
        })(group, t);
      }
    },
    change: function(store, ops) {
      if (store.batchDepth > 0) {
        for (var i = 0; i < ops.length; i++) store.batch.push(ops[i]);
        return;
      }
      if (!store.db) return;  // an in-memory store: the view is all there is
      store.queue.push(ops);
      SkyhullPrefs.flush(store);
    },
    set: function(store, key, record) {
      if (store.batchDepth > 0 && !store.undo.has(key) && !store.undoAll) store.undo.set(key, store.view.get(key));
      if (record) store.view.set(key, record); else store.view.delete(key);
      SkyhullPrefs.change(store, [{key: key, record: record}]);
    },
  },

  skyhull_prefs_open__deps: ['$SkyhullPrefs'],
  skyhull_prefs_open: function(namePtr, inMemory, errorPtr, errorSize) {
    var name = UTF8ToString(namePtr);
    var fail = function(text) {
      stringToUTF8(text, errorPtr, errorSize);
      return -1;
    };
    var store = {name: name, db: null, view: new Map(), queue: [], failed: [], inFlight: 0, stored: 0,
                 batchDepth: 0, batch: [], undo: new Map(), undoAll: null, warned: false};
    if (!inMemory) {
      var snapshot = SkyhullPrefs.snapshot;
      if (!snapshot || snapshot.name !== name) return fail('only the page\'s own store "' + SkyhullPrefs.defaultName() + '" can be opened');
      if (snapshot.error) return fail(snapshot.error);
      if (snapshot.taken) return fail('the store is already open');
      snapshot.taken = true;
      store.db = snapshot.db;
      store.view = snapshot.records;
      if (snapshot.skipped > 0) console.warn('preference store ' + name + ': ' + snapshot.skipped + ' damaged record(s) read as absent');
    }
    SkyhullPrefs.stores.push(store);
    return SkyhullPrefs.stores.length - 1;
  },
  skyhull_prefs_close__deps: ['$SkyhullPrefs'],
  skyhull_prefs_close: function(handle) {
    var store = SkyhullPrefs.store(handle);
    if (!store) return 0;
    SkyhullPrefs.flush(store);
    var lost = store.queue.length + store.failed.length;
    // The connection stays open until its transactions have completed.
    if (store.db) {
      if (SkyhullPrefs.snapshot && SkyhullPrefs.snapshot.db === store.db) SkyhullPrefs.snapshot.taken = false;
    }
    SkyhullPrefs.stores[handle] = null;
    return lost;
  },
  // Kind of the key's value: -1 absent, 0 int, 1 float, 2 string.
  skyhull_prefs_kind__deps: ['$SkyhullPrefs'],
  skyhull_prefs_kind: function(handle, keyPtr) {
    var record = SkyhullPrefs.store(handle).view.get(UTF8ToString(keyPtr));
    return record ? record.k : -1;
  },
  skyhull_prefs_number__deps: ['$SkyhullPrefs'],
  skyhull_prefs_number: function(handle, keyPtr) {
    var record = SkyhullPrefs.store(handle).view.get(UTF8ToString(keyPtr));
    return record && record.k !== 2 ? record.v : 0;
  },
  skyhull_prefs_string__deps: ['$SkyhullPrefs', 'malloc'],
  skyhull_prefs_string: function(handle, keyPtr) {
    var record = SkyhullPrefs.store(handle).view.get(UTF8ToString(keyPtr));
    if (!record || record.k !== 2) return 0;
    var size = lengthBytesUTF8(record.v) + 1;
    var ptr = _malloc(size);
    stringToUTF8(record.v, ptr, size);
    return ptr;
  },
  // kind -1 deletes the key.
  skyhull_prefs_set__deps: ['$SkyhullPrefs'],
  skyhull_prefs_set: function(handle, keyPtr, kind, number, textPtr) {
    var store = SkyhullPrefs.store(handle);
    var record = kind < 0 ? null : {k: kind, v: kind === 2 ? UTF8ToString(textPtr) : number};
    SkyhullPrefs.set(store, UTF8ToString(keyPtr), record);
  },
  skyhull_prefs_delete_all__deps: ['$SkyhullPrefs'],
  skyhull_prefs_delete_all: function(handle) {
    var store = SkyhullPrefs.store(handle);
    if (store.batchDepth > 0 && !store.undoAll) store.undoAll = new Map(store.view);
    store.view = new Map();
    SkyhullPrefs.change(store, [{clear: true}]);
  },
  // Changes not yet known to be stored: queued, in flight or failed.
  skyhull_prefs_unsaved__deps: ['$SkyhullPrefs'],
  skyhull_prefs_unsaved: function(handle) {
    var store = SkyhullPrefs.store(handle);
    if (!store.db) return 0;
    return store.queue.length + store.inFlight + store.failed.length + (store.batchDepth > 0 ? 1 : 0);
  },
  // Sends again what failed, in its order, ahead of anything queued since.
  skyhull_prefs_retry__deps: ['$SkyhullPrefs'],
  skyhull_prefs_retry: function(handle) {
    var store = SkyhullPrefs.store(handle);
    if (store.failed.length > 0) {
      store.queue = store.failed.concat(store.queue);
      store.failed = [];
    }
    SkyhullPrefs.flush(store);
  },
  // A batch: changes made while one is open go out as one transaction when the outermost one
  // commits, or are taken back (view included) when it rolls back. Nested batches join it.
  skyhull_prefs_begin__deps: ['$SkyhullPrefs'],
  skyhull_prefs_begin: function(handle) {
    var store = SkyhullPrefs.store(handle);
    if (store.batchDepth++ === 0) {
      store.batch = [];
      store.undo = new Map();
      store.undoAll = null;
    }
  },
  skyhull_prefs_end__deps: ['$SkyhullPrefs'],
  skyhull_prefs_end: function(handle, commit) {
    var store = SkyhullPrefs.store(handle);
    if (store.batchDepth === 0) return 0;
    if (!commit) store.rollback = true;
    if (--store.batchDepth > 0) return 1;
    var ops = store.batch;
    store.batch = [];
    if (store.rollback) {
      store.rollback = false;
      if (store.undoAll) store.view = store.undoAll;
      store.undo.forEach(function(record, key) {
        if (record) store.view.set(key, record); else store.view.delete(key);
      });
      store.undo = new Map();
      store.undoAll = null;
      return 0;
    }
    store.undo = new Map();
    store.undoAll = null;
    if (ops.length > 0) SkyhullPrefs.change(store, ops);
    return 1;
  },

  // ---- Web requests ---------------------------------------------------------------------------
  $SkyhullFetch: {requests: {}},  // by id; a plain object, as the library copies only literals into the page
  skyhull_fetch_start__deps: ['$SkyhullFetch'],
  skyhull_fetch_start: function(id, methodPtr, urlPtr, headersPtr, bodyPtr, bodySize, timeoutMs, maxBytes) {
    var state = {done: false, status: 0, kind: 0, error: '', body: new Uint8Array(0), received: 0, total: 0,
                 controller: typeof AbortController !== 'undefined' ? new AbortController() : null, timedOut: false};
    SkyhullFetch.requests[id] = state;
    var finish = function(kind, error) {
      if (state.done) return;
      state.done = true;
      state.kind = kind;
      state.error = error;
      clearTimeout(state.timer);
    };
    var method = UTF8ToString(methodPtr);
    var url = UTF8ToString(urlPtr);
    var headers = new Headers();
    var lines = UTF8ToString(headersPtr).split('\n');
    try {
      for (var i = 0; i < lines.length; i++) {
        var colon = lines[i].indexOf(':');
        if (colon > 0) headers.append(lines[i].slice(0, colon).trim(), lines[i].slice(colon + 1).trim());
      }
    } catch (e) {
      finish(2, 'bad header: ' + e.message);
      return;
    }
    var init = {method: method, headers: headers, redirect: 'follow', cache: 'no-store'};
    if (state.controller) init.signal = state.controller.signal;
    if (method === 'POST') init.body = HEAPU8.slice(bodyPtr, bodyPtr + bodySize);
    state.timer = setTimeout(function() {
      state.timedOut = true;
      if (state.controller) state.controller.abort();
      finish(4, 'timed out after ' + (timeoutMs / 1000) + ' s');
    }, timeoutMs);
    // 1 success, 2 connection error, 3 protocol error (status >= 400), 4 time-out.
    fetch(url, init).then(function(response) {
      state.status = response.status;
      state.total = Number(response.headers.get('Content-Length')) || 0;
      if (state.total > maxBytes) {
        if (state.controller) state.controller.abort();
        finish(2, 'response larger than ' + (maxBytes / 1048576) + ' MiB');
        return;
      }
      var chunks = [];
      var reader = response.body ? response.body.getReader() : null;
      var assemble = function() {
        var body = new Uint8Array(state.received);
        var at = 0;
        for (var i = 0; i < chunks.length; i++) { body.set(chunks[i], at); at += chunks[i].length; }
        state.body = body;
        if (response.status >= 400) finish(3, 'HTTP ' + response.status); else finish(1, '');
      };
      if (!reader) {
        return response.arrayBuffer().then(function(buffer) {
          chunks.push(new Uint8Array(buffer));
          state.received = buffer.byteLength;
          assemble();
        });
      }
      var pump = function() {
        return reader.read().then(function(part) {
          if (state.done) return;
          if (part.done) { assemble(); return; }
          state.received += part.value.length;
          if (state.received > maxBytes) {
            if (state.controller) state.controller.abort();
            finish(2, 'response larger than ' + (maxBytes / 1048576) + ' MiB');
            return;
          }
          chunks.push(part.value);
          return pump();
        });
      };
      return pump();
    }).catch(function(e) {
      if (state.timedOut) return;
      finish(2, 'network error: ' + (e && e.message ? e.message : String(e)));
    });
  },
  // 0 while in progress; else the result kind (see above).
  skyhull_fetch_state__deps: ['$SkyhullFetch'],
  skyhull_fetch_state: function(id, progressPtr) {
    var state = SkyhullFetch.requests[id];
    if (!state) return 2;
    HEAPF64[progressPtr >> 3] = state.total > 0 ? Math.min(1, state.received / state.total) : 0;
    return state.done ? state.kind : 0;
  },
  skyhull_fetch_status__deps: ['$SkyhullFetch'],
  skyhull_fetch_status: function(id) {
    var state = SkyhullFetch.requests[id];
    return state ? state.status : 0;
  },
  skyhull_fetch_error__deps: ['$SkyhullFetch'],
  skyhull_fetch_error: function(id, ptr, size) {
    var state = SkyhullFetch.requests[id];
    stringToUTF8(state ? state.error : 'no such request', ptr, size);
  },
  skyhull_fetch_body_size__deps: ['$SkyhullFetch'],
  skyhull_fetch_body_size: function(id) {
    var state = SkyhullFetch.requests[id];
    return state ? state.body.length : 0;
  },
  skyhull_fetch_take_body__deps: ['$SkyhullFetch'],
  skyhull_fetch_take_body: function(id, ptr) {
    var state = SkyhullFetch.requests[id];
    if (state) HEAPU8.set(state.body, ptr);
  },
  skyhull_fetch_release__deps: ['$SkyhullFetch'],
  skyhull_fetch_release: function(id, abort) {
    var state = SkyhullFetch.requests[id];
    if (!state) return;
    if (abort && !state.done && state.controller) state.controller.abort();
    state.done = true;
    clearTimeout(state.timer);
    delete SkyhullFetch.requests[id];
  },

  // ---- Sound ----------------------------------------------------------------------------------
  // One AudioContext, made on the first touch, click or key (browsers start sound only from a
  // gesture). Clips are decoded by decodeAudioData (WAV and Ogg Vorbis alike) from the packed
  // files; a channel plays one source through its own gain.
  $SkyhullAudio__postset: 'SkyhullAudio.listen();',
  $SkyhullAudio: {
    context: null,
    clips: [],
    channels: [],
    listen: function() {
      if (typeof window === 'undefined') return;
      var start = function() {
        if (!SkyhullAudio.context) {
          var Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          SkyhullAudio.context = new Context();
          SkyhullAudio.clips.forEach(function(clip) { if (clip) SkyhullAudio.decode(clip); });
        }
        if (SkyhullAudio.context.state === 'suspended') SkyhullAudio.context.resume();
      };
      ['touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function(type) {
        window.addEventListener(type, start, {capture: true, passive: true});
      });
    },
    decode: function(clip) {
      if (clip.buffer || clip.decoding || !SkyhullAudio.context) return;
      clip.decoding = true;
      var copy = clip.bytes.slice().buffer;
      SkyhullAudio.context.decodeAudioData(copy, function(buffer) { clip.buffer = buffer; },
        function() { console.warn('sound ' + clip.name + ' does not decode in this browser'); });
    },
  },
  skyhull_audio_clip__deps: ['$SkyhullAudio'],
  skyhull_audio_clip: function(namePtr, bytesPtr, size) {
    var clip = {name: UTF8ToString(namePtr), bytes: HEAPU8.slice(bytesPtr, bytesPtr + size), buffer: null, decoding: false};
    SkyhullAudio.clips.push(clip);
    SkyhullAudio.decode(clip);
    return SkyhullAudio.clips.length - 1;
  },
  skyhull_audio_free_clip__deps: ['$SkyhullAudio'],
  skyhull_audio_free_clip: function(id) { SkyhullAudio.clips[id] = null; },
  skyhull_audio_play__deps: ['$SkyhullAudio'],
  skyhull_audio_play: function(channel, clipId, volume, loop) {
    var a = SkyhullAudio;
    var c = a.channels[channel] || (a.channels[channel] = {source: null, gain: null});
    if (c.source) { try { c.source.stop(); } catch (e) {} c.source = null; }
    var clip = a.clips[clipId];
    if (!a.context || a.context.state !== 'running' || !clip || !clip.buffer) return;
    if (!c.gain) { c.gain = a.context.createGain(); c.gain.connect(a.context.destination); }
    c.gain.gain.value = volume;
    var source = a.context.createBufferSource();
    source.buffer = clip.buffer;
    source.loop = !!loop;
    source.connect(c.gain);
    source.start();
    c.source = source;
  },
  skyhull_audio_stop__deps: ['$SkyhullAudio'],
  skyhull_audio_stop: function(channel) {
    var c = SkyhullAudio.channels[channel];
    if (c && c.source) { try { c.source.stop(); } catch (e) {} c.source = null; }
  },
  skyhull_audio_volume__deps: ['$SkyhullAudio'],
  skyhull_audio_volume: function(channel, volume) {
    var c = SkyhullAudio.channels[channel];
    if (c && c.gain) c.gain.gain.value = volume;
  },
  skyhull_audio_stop_all__deps: ['$SkyhullAudio'],
  skyhull_audio_stop_all: function() {
    SkyhullAudio.channels.forEach(function(c) { if (c && c.source) { try { c.source.stop(); } catch (e) {} c.source = null; } });
  },

  // The engine log at its level: 0 debug, 1 info, 2 warning, 3 error.
  skyhull_console: function(level, textPtr) {
    var text = UTF8ToString(textPtr);
    if (level >= 3) console.error(text);
    else if (level === 2) console.warn(text);
    else if (level === 1) console.info(text);
    else console.debug(text);
  },

  // ---- Page ---------------------------------------------------------------------------------
  // The canvas's size in CSS pixels and the device pixel ratio; the page lays the canvas out.
  skyhull_page_ready: function() {
    if (typeof Module !== 'undefined' && Module['onGameReady']) Module['onGameReady']();
  },
  skyhull_vibrate: function(ms) {
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(ms);
  },
  skyhull_can_vibrate: function() {
    return typeof navigator !== 'undefined' && !!navigator.vibrate;
  },
});
