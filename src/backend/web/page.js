// The page around the game: canvas painting of the draw list (letterboxed,
// at the device pixel ratio), SVG sprites and text drawn by the browser, Web
// Audio, pointer, touch and keyboard input, page visibility, and a read-only
// look at the game for tests (window.vornfruit).
"use strict";

(function () {
  const W = 640, H = 960;
  const FONT = '"VornFruit", sans-serif';
  const canvas = document.getElementById("screen");
  const ctx = canvas.getContext("2d", { alpha: false });
  const view = { s: 1, x0: 0, y0: 0, w: 0, h: 0 };

  // ---- Sprites: assets/<name>.svg, drawn by the browser at the size needed ----
  const sprites = new Map();
  function sprite(name) {
    let img = sprites.get(name);
    if (!img) {
      img = new Image();
      img.decoding = "async";
      img.src = "assets/" + encodeURIComponent(name) + ".svg";
      img.onerror = () => console.error("missing sprite \"" + name + "\"");
      sprites.set(name, img);
    }
    return img;
  }
  const pending = new Set();
  function preloadSprites(names) {
    return Promise.all(names.map((n) => {
      pending.add(n);
      return sprite(n).decode().catch(() => {}).then(() => pending.delete(n));
    }));
  }
  const tinted = new Map();
  function tintedSprite(img, name, w, h, rgba) {
    const key = name + "|" + w + "|" + h + "|" + (rgba >>> 8);
    let c = tinted.get(key);
    if (!c) {
      if (tinted.size > 400) tinted.clear();
      c = document.createElement("canvas");
      c.width = w;
      c.height = h;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0, w, h);
      g.globalCompositeOperation = "multiply";
      g.fillStyle = css(rgba | 0xff);
      g.fillRect(0, 0, w, h);
      g.globalCompositeOperation = "destination-in";
      g.drawImage(img, 0, 0, w, h);
      tinted.set(key, c);
    }
    return c;
  }

  // ---- Geometry ----
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const cssW = window.innerWidth, cssH = window.innerHeight;
    const w = Math.max(1, Math.round(cssW * dpr)), h = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    view.w = w;
    view.h = h;
    view.s = Math.min(w / W, h / H);
    view.x0 = (w - W * view.s) / 2;
    view.y0 = (h - H * view.s) / 2;
  }
  const px = (lx) => view.x0 + lx * view.s;
  const py = (ly) => view.y0 + (H - ly) * view.s;
  function toLogical(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const x = ((clientX - r.left) * canvas.width) / r.width;
    const y = ((clientY - r.top) * canvas.height) / r.height;
    return [(x - view.x0) / view.s, H - (y - view.y0) / view.s];
  }
  function css(rgba) {
    return "rgba(" + ((rgba >>> 24) & 255) + "," + ((rgba >>> 16) & 255) + "," + ((rgba >>> 8) & 255) + "," +
      (rgba & 255) / 255 + ")";
  }
  function mix(a, b, t) {
    const ch = (sh) => Math.round(((a >>> sh) & 255) + ((((b >>> sh) & 255) - ((a >>> sh) & 255)) * t));
    return ((ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0)) >>> 0;
  }

  // ---- The painter the C++ side calls ----
  let clipDepth = 0;
  const painter = {
    begin() {
      fit();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = "#000";
      ctx.fillRect(0, 0, view.w, view.h);
      clipDepth = 0;
    },
    end() {
      while (clipDepth > 0) this.popClip();
    },
    rect(x0, y0, x1, y1, rgba) {
      ctx.fillStyle = css(rgba);
      ctx.fillRect(px(x0), py(y1), (x1 - x0) * view.s, (y1 - y0) * view.s);
    },
    sprite(name, x0, y0, x1, y1, rgba) {
      const img = sprite(name);
      if (!img.complete || img.naturalWidth === 0) return;
      // Whole pixels: crisp edges at any scale.
      const X = Math.round(px(x0)), Y = Math.round(py(y1));
      const w = Math.round(px(x1)) - X, h = Math.round(py(y0)) - Y;
      if (w < 1 || h < 1) return;
      ctx.globalAlpha = (rgba & 255) / 255;
      const src = (rgba >>> 8) === 0xffffff ? img : tintedSprite(img, name, w, h, rgba);
      ctx.drawImage(src, X, Y, w, h);
      ctx.globalAlpha = 1;
    },
    text(str, q, corners, align, size, bold, outline, outlineRgba) {
      const s = view.s;
      const fontPx = Math.round(size * s);
      if (fontPx < 1) return;
      ctx.font = (bold ? "bold " : "") + fontPx + "px " + FONT;
      const m = ctx.measureText(str);
      const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
      const tw = m.width / s, th = (ascent + descent) / s;
      // Corners: top-left, top-right, bottom-right, bottom-left.
      let qx0 = q[0], qx1 = q[2], qyTop = q[1], qyBottom = q[7];
      if (Math.abs(qx1 - qx0) < 1e-4) {
        const c = (qx0 + qx1) / 2;
        qx0 = align === 0 ? c : align === 2 ? c - tw : c - tw / 2;
        qx1 = qx0 + tw;
      }
      if (Math.abs(qyTop - qyBottom) < 1e-4) {
        const c = (qyTop + qyBottom) / 2;
        qyTop = c + th / 2;
        qyBottom = c - th / 2;
      }
      const du = tw / (qx1 - qx0), dv = th / (qyTop - qyBottom);
      const u0 = align === 0 ? 0 : align === 2 ? 1 - du : 0.5 - du / 2;
      const v0 = 0.5 - dv / 2;
      const left = qx0 + u0 * (qx1 - qx0), top = qyTop - v0 * (qyTop - qyBottom);
      const X = Math.round(px(left)), Y = Math.round(py(top));
      const topColour = mix(corners[0], corners[3], v0), bottomColour = mix(corners[0], corners[3], v0 + dv);
      ctx.textAlign = "left";
      ctx.textBaseline = "alphabetic";
      if (outline > 0) {
        const o = Math.max(1, Math.round(outline * s));
        ctx.lineJoin = "round";
        ctx.lineWidth = 2 * o;
        ctx.strokeStyle = css(outlineRgba);
        ctx.strokeText(str, X, Y + ascent);
      }
      if (topColour === bottomColour) {
        ctx.fillStyle = css(topColour);
      } else {
        const g = ctx.createLinearGradient(0, Y, 0, Y + ascent + descent);
        g.addColorStop(0, css(topColour));
        g.addColorStop(1, css(bottomColour));
        ctx.fillStyle = g;
      }
      ctx.fillText(str, X, Y + ascent);
    },
    label(str, x, y, size, rgba, bold) {
      const fontPx = Math.round(size * view.s);
      if (fontPx < 1) return;
      ctx.font = (bold ? "bold " : "") + fontPx + "px " + FONT;
      ctx.textAlign = "center";
      ctx.textBaseline = "middle";
      ctx.fillStyle = css(rgba);
      ctx.fillText(str, Math.round(px(x)), Math.round(py(y)));
    },
    pushClip(x0, y0, x1, y1) {
      ctx.save();
      ctx.beginPath();
      const X = Math.round(px(x0)), Y = Math.round(py(y1));
      ctx.rect(X, Y, Math.round(px(x1)) - X, Math.round(py(y0)) - Y);
      ctx.clip();
      ++clipDepth;
    },
    popClip() {
      if (clipDepth === 0) return;
      ctx.restore();
      --clipDepth;
    },
  };

  // ---- Sound ----
  let audioCtx = null, master = null;
  const buffers = new Map(), channels = new Map(), played = [];
  function audio() {
    if (!audioCtx) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      audioCtx = new AC();
      master = audioCtx.createGain();
      master.connect(audioCtx.destination);
    }
    return audioCtx;
  }
  let gamePaused = false;
  function unlockAudio() {
    const a = audio();
    if (a && a.state === "suspended" && !gamePaused) a.resume().catch(() => {});
  }
  const sound = {
    addClip(name, pcm, frames, rate) {
      const a = audio();
      if (!a) return;
      const buf = a.createBuffer(2, frames, rate);
      const l = buf.getChannelData(0), r = buf.getChannelData(1);
      for (let i = 0; i < frames; i++) {
        l[i] = pcm[2 * i] / 32768;
        r[i] = pcm[2 * i + 1] / 32768;
      }
      buffers.set(name, buf);
    },
    play(channel, name, loop, volume, paused) {
      this.stop(channel);
      const a = audio(), buf = buffers.get(name);
      if (!a || !buf) return;
      const src = a.createBufferSource();
      src.buffer = buf;
      src.loop = loop;
      const gain = a.createGain();
      gain.gain.value = volume;
      src.connect(gain).connect(master);
      src.onended = () => { if (channels.get(channel) && channels.get(channel).src === src) channels.delete(channel); };
      src.start();
      channels.set(channel, { src, gain });
      played.push(name);
      if (played.length > 200) played.shift();
      if (paused) a.suspend().catch(() => {});
    },
    stop(channel) {
      const c = channels.get(channel);
      if (!c) return;
      channels.delete(channel);
      try { c.src.stop(); } catch (e) { /* already ended */ }
      c.src.disconnect();
    },
    volume(channel, volume) {
      const c = channels.get(channel);
      if (c && c.gain.gain.value !== volume) c.gain.gain.value = volume;
    },
    pause(paused) {
      gamePaused = paused;
      const a = audio();
      if (!a) return;
      (paused ? a.suspend() : a.resume()).catch(() => {});
    },
  };

  // ---- Keeping the screen on while the game asks for it ----
  let wantAwake = false, wakeLock = null;
  function keepAwake(on) {
    wantAwake = on;
    if (!on) {
      if (wakeLock) wakeLock.release().catch(() => {});
      wakeLock = null;
    } else if (!wakeLock && navigator.wakeLock && !document.hidden) {
      navigator.wakeLock.request("screen").then((l) => { wakeLock = l; l.onrelease = () => { wakeLock = null; }; })
        .catch(() => {});
    }
  }

  // ---- Input ----
  const KEYS = { " ": "Space", ArrowUp: "Up", ArrowDown: "Down", m: "M", a: "A", p: "P", s: "S", r: "R", o: "O",
    q: "Q", h: "H", Enter: "Enter", Escape: "Escape", c: "C", 1: "1", 2: "2", 3: "3", ArrowLeft: "Left",
    ArrowRight: "Right", Tab: "Tab" };
  let activePointer = null;
  function pointer(type, e) {
    const [x, y] = toLogical(e.clientX, e.clientY);
    Module._vf_event_pointer(type, x, y);
  }
  function listen() {
    canvas.addEventListener("pointerdown", (e) => {
      unlockAudio();
      if (activePointer !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
      activePointer = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      pointer(0, e);
      e.preventDefault();
    });
    canvas.addEventListener("pointerup", (e) => {
      if (e.pointerId !== activePointer) return;
      activePointer = null;
      pointer(1, e);
      e.preventDefault();
    });
    canvas.addEventListener("pointercancel", (e) => {
      if (e.pointerId !== activePointer) return;
      activePointer = null;
      pointer(2, e);
    });
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    window.addEventListener("keydown", (e) => {
      unlockAudio();
      if (e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
      let name = KEYS[e.key.length === 1 ? e.key.toLowerCase() : e.key] || KEYS[e.key];
      if (name === "Tab" && e.shiftKey) name = "Shift+Tab";
      if (!name) return;
      Module.ccall("vf_event_key", null, ["string"], [name]);
      e.preventDefault();
    });
    document.addEventListener("visibilitychange", () => {
      Module._vf_event_visible(document.hidden ? 0 : 1);
      if (!document.hidden && wantAwake) keepAwake(true);  // the browser drops the lock when hidden
    });
    window.addEventListener("pagehide", () => Module._vf_event_visible(0));
    window.addEventListener("pageshow", (e) => { if (e.persisted) Module._vf_event_visible(1); });
  }

  // ---- For tests: a read-only look at the game ----
  const stats = { firstFrameMs: null, frames: 0, work: [], intervals: [], last: null };
  window.vornfruit = {
    texts: () => JSON.parse(Module.UTF8ToString(Module._vf_debug_texts())),
    buttons: () => JSON.parse(Module.UTF8ToString(Module._vf_debug_buttons())),
    overlay: () => JSON.parse(Module.UTF8ToString(Module._vf_debug_overlay())),
    // Where a logical point is in the page's CSS pixels (for tests that tap).
    toPage: (x, y) => {
      const r = canvas.getBoundingClientRect();
      return [r.left + ((view.x0 + x * view.s) * r.width) / canvas.width,
        r.top + ((view.y0 + (H - y) * view.s) * r.height) / canvas.height];
    },
    prefs: () => JSON.parse(window.localStorage.getItem("vornfruit.prefs") || "{}"),
    stats: () => ({ firstFrameMs: stats.firstFrameMs, frames: stats.frames, work: stats.work.slice(),
      intervals: stats.intervals.slice() }),
    pending: () => [...pending],
    sounds: () => ({ clips: [...buffers.keys()], played: played.slice(), state: audioCtx ? audioCtx.state : "none" }),
    resetStats: () => { stats.work.length = 0; stats.intervals.length = 0; },
  };

  window.Module = {
    canvas,
    print: (line) => console.log(line),
    printErr: (line) => (line.startsWith("E ") ? console.error(line) : console.log(line)),
    vfCanvas: painter,
    vfAudio: sound,
    vfKeepAwake: keepAwake,
    vfFirstFrame: (ms) => { stats.firstFrameMs = ms; document.body.dataset.ready = "1"; },
    vfFrameDone: (workMs) => {
      const now = performance.now();
      if (stats.last !== null) stats.intervals.push(now - stats.last);
      stats.last = now;
      stats.work.push(workMs);
      if (stats.work.length > 2000) { stats.work.shift(); stats.intervals.shift(); }
      stats.frames++;
    },
    vfQuit: () => {
      fit();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = "#000";
      ctx.fillRect(0, 0, view.w, view.h);
      painter.label("Vorn Fruit", W / 2, H / 2 + 40, 48, 0xffffffff, true);
      painter.label("Reload the page to play again", W / 2, H / 2 - 30, 26, 0xbfc7d9ff, false);
    },
    preRun: [() => {
      // The font and the sprites before the first frame, so it is complete.
      Module.addRunDependency("page");
      pending.add("font");
      const font = document.fonts.load("32px " + FONT, "Vorn 水果").catch(() => {}).then(() => pending.delete("font"));
      const art = fetch("assets/sprites.json").then((r) => r.json()).then(preloadSprites).catch(() => {});
      // A stalled download must not keep the game from starting.
      const patience = new Promise((resolve) => setTimeout(resolve, 5000));
      Promise.race([Promise.all([font, art]), patience]).then(() => Module.removeRunDependency("page"));
    }],
    onRuntimeInitialized: listen,
  };
  window.addEventListener("resize", fit);
})();
