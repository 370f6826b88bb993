// Pictures for the benchmarks, made in the page and encoded by the engine (nothing is committed but
// this code): a photo-like picture (gradients under seeded noise, opaque, JPEG) and a cut-out (a
// soft-edged disc with noise, alpha, PNG). A scene names them as "@key" in its image layers;
// zb.withPictures imports each through the editor's own import (checked, stored, decoded) and hands
// the straightforward composition its own decode of the same bytes.
(() => {
  const zb = (window.zb = window.zb || {});
  // hash -> decoded source, for the straightforward composition.
  zb.pictures = zb.pictures || new Map();
  const made = new Map(); // "kind WxH" -> {blob, bytes, hash}

  function lcg(seed) {
    let s = seed >>> 0;
    return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 2 ** 32);
  }

  function paint(kind, width, height, seed) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    const rnd = lcg(width * 7919 + height + seed * 104729);
    if (kind === 'flat') {
      ctx.fillStyle = '#64748b';
      ctx.fillRect(0, 0, width, height);
      return canvas;
    }
    if (kind === 'photo') {
      const sky = ctx.createLinearGradient(0, 0, width, height);
      sky.addColorStop(0, '#f59e0b');
      sky.addColorStop(0.5, seed % 2 ? '#10b981' : '#ef4444');
      sky.addColorStop(1, '#1e3a8a');
      ctx.fillStyle = sky;
      ctx.fillRect(0, 0, width, height);
      const glow = ctx.createRadialGradient(width * 0.3, height * 0.35, 0, width * 0.3, height * 0.35, width * 0.5);
      glow.addColorStop(0, 'rgba(255,255,255,0.8)');
      glow.addColorStop(1, 'rgba(255,255,255,0)');
      ctx.fillStyle = glow;
      ctx.fillRect(0, 0, width, height);
    } else {
      const disc = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, Math.min(width, height) / 2);
      disc.addColorStop(0, 'rgba(34,197,94,1)');
      disc.addColorStop(0.7, 'rgba(250,204,21,0.9)');
      disc.addColorStop(1, 'rgba(250,204,21,0)');
      ctx.fillStyle = disc;
      ctx.fillRect(0, 0, width, height);
    }
    // Grain like a camera's, in blocks so that a 12-megapixel picture is painted in a moment.
    const image = ctx.getImageData(0, 0, width, height);
    const d = image.data;
    const grain = new Int16Array(4096).map(() => Math.floor(rnd() * 49) - 24);
    let g = Math.floor(rnd() * 4096);
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 3] === 0) continue;
      const n = grain[g];
      g = (g + 1 + (i & 7)) & 4095;
      d[i] += n; d[i + 1] += n; d[i + 2] += n;
    }
    ctx.putImageData(image, 0, 0);
    return canvas;
  }

  const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

  // -> {blob, bytes, hash, width, height} of a picture of `kind` ('photo' | 'cutout' | 'flat', one
  // colour) at this size; `seed` makes another picture of the same kind and size.
  zb.makePicture = async (kind, width, height, seed = 0) => {
    const key = `${kind} ${width}x${height} ${seed}`;
    if (!made.has(key)) {
      const canvas = paint(kind, width, height, seed);
      const type = kind === 'photo' ? 'image/jpeg' : 'image/png';
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, type, 0.9));
      const bytes = new Uint8Array(await blob.arrayBuffer());
      canvas.width = 0;
      made.set(key, { blob, bytes, hash: hex(await crypto.subtle.digest('SHA-256', bytes)), width, height });
    }
    return made.get(key);
  };

  // The scene with each "@key" of its image layers named by the hash of the picture
  // scene.pictures[key] = {kind, width, height} describes, imported into the editor first.
  zb.withPictures = async (scene) => {
    const z = window.zanfora;
    const hashes = {};
    for (const [key, { kind, width, height, seed }] of Object.entries(scene.pictures || {})) {
      const picture = await zb.makePicture(kind, width, height, seed);
      hashes[key] = picture.hash;
      await z.addImageFiles([{ name: `${key}.${kind === 'photo' ? 'jpg' : 'png'}`, size: picture.bytes.length, file: picture.blob, error: null }]);
      if (!zb.pictures.has(picture.hash)) {
        zb.pictures.set(picture.hash, await createImageBitmap(picture.blob, { imageOrientation: 'from-image' }));
      }
    }
    const named = JSON.parse(JSON.stringify(scene));
    delete named.pictures;
    for (const shape of named.shapes) {
      if (shape.type !== 'image') continue;
      const picture = scene.pictures[shape.image.slice(1)];
      Object.assign(shape, { image: hashes[shape.image.slice(1)], naturalWidth: picture.width, naturalHeight: picture.height });
    }
    return named;
  };

  // Handing the editor one picture's file (as the chooser or a drop does) to the first frame that
  // shows the composition with it. The picture is made and encoded before the clock starts.
  zb.importTimed = async (kind, width, height, seed) => {
    const z = window.zanfora;
    const picture = await zb.makePicture(kind, width, height, seed);
    const file = new File([picture.bytes], 'photo.jpg', { type: picture.blob.type });
    const count = z.state.shapes.length;
    // The layer's card is added in the same task that composes the preview; the frame after it
    // shows the composition.
    const shown = new Promise((resolve) => {
      const watch = new MutationObserver(() => {
        if (z.state.shapes.length === count) return;
        watch.disconnect();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now()), 0));
      });
      watch.observe(document.getElementById('shapeList'), { childList: true, subtree: true });
    });
    const t0 = performance.now();
    const done = z.addImageFiles([{ name: file.name, size: file.size, file, error: null }]);
    const ms = (await shown) - t0;
    await done;
    made.delete(`${kind} ${width}x${height} ${seed}`);
    return { ms, added: z.state.shapes.length - count, bytes: picture.bytes.length };
  };

  // A picture's bytes as Base64, to carry it into another run of the program.
  zb.pictureBase64 = async (kind, width, height, seed) => {
    const { bytes } = await zb.makePicture(kind, width, height, seed);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };

  // Imports pictures given as Base64 through the editor's import. -> their hashes, in order.
  zb.importBase64 = async (list) => {
    const z = window.zanfora;
    const hashes = [];
    for (const { name, data } of list) {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      hashes.push(hex(await crypto.subtle.digest('SHA-256', bytes)));
      await z.addImageFiles([{ name, size: bytes.length, file: new File([bytes], name), error: null }]);
    }
    return hashes;
  };

  // The scene drawn once and again after the preview-sized copies its pictures need are made.
  zb.settle = async (scene) => {
    zb.applyToEditor(scene);
    window.zanfora.drawThumbnail();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    window.zanfora.drawThumbnail();
    return true;
  };
})();
