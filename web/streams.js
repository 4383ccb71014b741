// SPDX-License-Identifier: MIT
// Standard input and output of the web edition: the dialogue's reads wait,
// through Asyncify, for what the page types, and its writes reach the page
// as they are made (a prompt included), whole, with nothing buffered here.
mergeInto(LibraryManager.library, {
  fd_read__deps: ["$Asyncify"],
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0) return 8;  // EBADF
    return Asyncify.handleSleep(function (wakeUp) {
      Module["readInput"](function (bytes) {
        var done = 0;
        for (var i = 0; i < iovcnt && done < bytes.length; i++) {
          var ptr = HEAP32[(iov + 8 * i) >> 2];
          var len = HEAP32[(iov + 8 * i + 4) >> 2];
          var part = bytes.subarray(done, done + len);
          HEAPU8.set(part, ptr);
          done += part.length;
        }
        Module["unread"](bytes.subarray(done));
        HEAP32[pnum >> 2] = done;
        wakeUp(0);
      });
    });
  },
  fd_write: function (fd, iov, iovcnt, pnum) {
    var total = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAP32[(iov + 8 * i) >> 2];
      var len = HEAP32[(iov + 8 * i + 4) >> 2];
      if (len > 0) Module["wrote"](fd, ptr, len);
      total += len;
    }
    HEAP32[pnum >> 2] = total;
    return 0;
  },
});
