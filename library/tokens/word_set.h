// A once-built, read-only set of words held in static storage.
#pragma once

#include <initializer_list>
#include <string_view>
#include <unordered_set>

namespace tarnwick {

// Words are compared byte for byte; lookups hash the probe as a view and
// allocate nothing. The words themselves must outlive the set (string
// literals).
class WordSet {
 public:
  WordSet() = default;
  WordSet(std::initializer_list<std::string_view> words) : words_(words) {}
  template <class It>
  WordSet(It first, It last) : words_(first, last) {}

  void insert(std::string_view word) { words_.insert(word); }
  void insert(std::initializer_list<std::string_view> words) { words_.insert(words); }
  void erase(std::string_view word) { words_.erase(word); }
  bool contains(std::string_view word) const { return words_.find(word) != words_.end(); }
  std::size_t size() const { return words_.size(); }

 private:
  std::unordered_set<std::string_view> words_;
};

}  // namespace tarnwick
