// SPDX-License-Identifier: MIT
// Output: where unionfind-draw writes. Standard output is written as it
// goes; a named file is written to a temporary file beside it, which
// replaces it only once complete, so that a failed run leaves the old file.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "TextSink.h"

class Output final : public TextSink {
 public:
  // Writes to fd, which stays open; name is what messages call it. One that
  // does not report leaves its failure, failure(), to its owner to tell.
  explicit Output(int fd = 1, std::string name = "standard output",
                  bool reports = true)
      : fd_(fd), name_(std::move(name)), reports_(reports) {}
  ~Output();  // removes the temporary file unless commit() succeeded
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Writes to path instead. A name of a descriptor already open for
  // writing, however it is spelled, is written through that descriptor, in
  // place, unless that would leave part of the old file (see
  // descriptorNamedBy). A regular file or a new one is written through a
  // temporary file in the folder the name was walked to (following symbolic
  // links to the file they name), refused at once where it could not be
  // replaced; anything else, such as a device, is written directly, through
  // what the walk opened. Returns false after reporting a failure.
  bool open(const std::string& path);

  // Writes all of text, waiting for a non-blocking descriptor. After a
  // failure, which is reported once, every write does nothing.
  void write(std::string_view text) override;
  // Copies what is left of input to the output, by splice or sendfile where
  // the kernel can. Returns false after reporting a failure.
  bool copyRest(int input, const std::string& inputName);
  // Reports a write failure, with its errno, unless one is already reported.
  void fail(int error);

  bool failed() const { return failed_; }
  int failure() const { return failure_; }  // the errno of the failure

  // Finishes the output: a temporary file is closed and renamed over its
  // target. Returns false after reporting a failure; a temporary file that
  // cannot be renamed is kept, and named in the report.
  bool commit();

  const std::string& name() const { return name_; }  // quoted, for messages
  bool named() const { return named_; }              // whether open() chose it

 private:
  bool writeThrough(int descriptor);
  bool startTemporary(struct Destination& destination);

  int fd_;
  std::string name_;
  int folder_ = -1;         // the temporary file's folder, held open
  std::string folderName_;  // its name, for messages
  std::string target_;      // the name in it that the temporary one replaces
  std::string temporary_;   // its name in folder_; empty when writing directly
  bool ownsFd_ = false;
  bool reports_ = true;
  bool named_ = false;
  bool failed_ = false;
  int failure_ = 0;
};
