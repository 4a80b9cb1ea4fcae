// A conversion laid out over old files, and what its files must be after
// any run, however it ended: the input untouched, each output name its old
// content or its complete new one, no old file lost, no temporary left.
#pragma once

#include <string>
#include <vector>

struct OutputFile {
  std::string name, oldText, newText;
};

struct ConversionFiles {
  std::string inputName, input;
  std::vector<OutputFile> outputs;  // the named output, then the later pieces
  std::string backupName, oldBackup;
  std::string temporaryName;  // the name the program writes each output under
};

// The input, every old output and the old backup, written into `dir`.
void LayOut(const ConversionFiles& files, const std::string& dir);
// Every name the conversion touches.
std::vector<std::string> FileNames(const ConversionFiles& files);

struct FilesAfterRun {
  bool allNew = false;              // every output holds its new content
  std::vector<std::string> broken;  // each rule broken, in words
};
FilesAfterRun CheckFiles(const ConversionFiles& files, const std::string& dir);
