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

  function paint(kind, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    const rnd = lcg(width * 7919 + height);
    if (kind === 'photo') {
      const sky = ctx.createLinearGradient(0, 0, width, height);
      sky.addColorStop(0, '#f59e0b');
      sky.addColorStop(0.5, '#ef4444');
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

  // -> {blob, bytes, hash, width, height} of a picture of `kind` ('photo' | 'cutout') at this size.
  zb.makePicture = async (kind, width, height) => {
    const key = `${kind} ${width}x${height}`;
    if (!made.has(key)) {
      const canvas = paint(kind, width, height);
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
    for (const [key, { kind, width, height }] of Object.entries(scene.pictures || {})) {
      const picture = await zb.makePicture(kind, width, height);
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
})();
