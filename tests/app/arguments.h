#pragma once
// A program's argument vector built from words, as main() receives it: the program's name first,
// a null pointer after the last.

#include <string>
#include <vector>

namespace kurvix {

class Arguments {
  public:
    explicit Arguments(const std::vector<std::string>& words) : storage_{"kurvix"} {
        storage_.insert(storage_.end(), words.begin(), words.end());
        for (std::string& word : storage_) pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    int argc() const { return int(storage_.size()); }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

}  // namespace kurvix
