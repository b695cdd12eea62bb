// The page's side of the web build's requests (WebRequests.cpp beside it). Each request is one
// fetch: no cookies, no cache, no referrer, a time limit through an AbortController, and a body
// read in chunks that stops once it passes its cap. The game asks each frame whether a request
// has ended and then takes its answer over; what the answer means is the game's to judge.
mergeInto(LibraryManager.library, {
  // The requests under way or not yet taken over, by id.
  $hideoutRequests: "={ next: 1, all: new Map() }",

  hideout_fetch_start__deps: ["$hideoutRequests"],
  hideout_fetch_start: function (urlText, totalMs, maxBytes) {
    const url = UTF8ToString(urlText);
    if (typeof fetch !== "function" || typeof AbortController !== "function") return 0;
    const id = hideoutRequests.next++;
    const controller = new AbortController();
    const request = {
      done: false,
      status: 0,
      url: url,
      redirected: false,
      bytes: 0,
      chunks: [],
      overCap: false,
      timedOut: false,
      failure: "",
      ms: 0,
      abort: () => controller.abort(),
    };
    hideoutRequests.all.set(id, request);
    const started = performance.now();
    const timer = setTimeout(() => {
      request.timedOut = true;
      controller.abort();
    }, totalMs);
    const finish = (failure) => {
      clearTimeout(timer);
      request.failure = failure || "";
      if (request.failure || request.timedOut || request.overCap) request.chunks = [];
      request.ms = performance.now() - started;
      request.done = true;
    };
    const read = async () => {
      let response;
      try {
        response = await fetch(url, {
          signal: controller.signal,
          credentials: "omit",
          cache: "no-store",
          redirect: "follow",
          referrerPolicy: "no-referrer",
        });
      } catch (e) {
        // The browser tells a page no more than this about a CORS refusal, blocked mixed content
        // or a network failure.
        if (request.timedOut) return finish("");
        return finish("the browser refused the request or could not reach the server " +
                      "(CORS, mixed content or the network): " + e.message);
      }
      request.status = response.status;
      request.url = response.url || url;
      request.redirected = response.redirected;
      if (response.status < 200 || response.status > 299 || !response.body) {
        controller.abort(); // the body of a failure is never read
        return finish("");
      }
      const reader = response.body.getReader();
      try {
        for (;;) {
          const part = await reader.read();
          if (part.done) break;
          if (part.value.length > maxBytes - request.bytes) {
            request.overCap = true;
            controller.abort();
            break;
          }
          request.bytes += part.value.length;
          request.chunks.push(part.value);
        }
      } catch (e) {
        return finish(request.timedOut ? "" : "the transfer broke off: " + e.message);
      }
      finish("");
    };
    read();
    return id;
  },

  hideout_fetch_done__deps: ["$hideoutRequests"],
  hideout_fetch_done: function (id) {
    const request = hideoutRequests.all.get(id);
    return !request || request.done ? 1 : 0;
  },

  // What the request ended with, as JSON into `out`: the length it needs, or -1 for no request.
  hideout_fetch_result__deps: ["$hideoutRequests"],
  hideout_fetch_result: function (id, out, size) {
    const request = hideoutRequests.all.get(id);
    if (!request) return -1;
    const json = JSON.stringify({
      status: request.status,
      url: request.url,
      redirected: request.redirected,
      bytes: request.bytes,
      overCap: request.overCap,
      timedOut: request.timedOut,
      failure: request.failure,
      ms: request.ms,
    });
    const needed = lengthBytesUTF8(json) + 1;
    if (needed <= size) stringToUTF8(json, out, size);
    return needed;
  },

  // Copies the body (its `bytes`) to `out`.
  hideout_fetch_body__deps: ["$hideoutRequests"],
  hideout_fetch_body: function (id, out) {
    const request = hideoutRequests.all.get(id);
    if (!request) return;
    let at = out;
    for (const chunk of request.chunks) {
      HEAPU8.set(chunk, at);
      at += chunk.length;
    }
  },

  // Forgets a request, stopping it if it is still under way.
  hideout_fetch_end__deps: ["$hideoutRequests"],
  hideout_fetch_end: function (id) {
    const request = hideoutRequests.all.get(id);
    if (!request) return;
    hideoutRequests.all.delete(id);
    if (!request.done) request.abort();
  },
});
