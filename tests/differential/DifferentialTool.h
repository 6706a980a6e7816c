#pragma once
// The commands of differential_tool that live in files of their own.
#include <string>

// "webpage BASE": the page model of each record on standard input, one JSON
// line each (WebPageModel.cpp); answers the exit status.
int webpageModel(const std::string& base);
