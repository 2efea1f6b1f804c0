/*
 * Splits one text into arguments in a single pass. The run loop sends each character to a quote
 * reader, to the argument being built or, at a blank, to the step that closes it. Quotes do not
 * close an argument, so a"b c"d comes out as the single argument ab cd.
 */
#include "thezorvel/engine/argument_split.h"

namespace thezorvel {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Walks the text once; `started` tells an empty quoted argument from no argument.
class Splitter {
  public:
    // Keeps only a view, so the text must outlive the splitter.
    explicit Splitter(std::string_view text) : text_(text) {}

    std::vector<std::string> run() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (isBlank(c)) {
                finish();
            } else if (c == '"') {
                doubleQuoted();
            } else if (c == '\'') {
                singleQuoted();
            } else if (c == '\\' && pos_ < text_.size()) {
                // A backslash that ends the text has nothing to escape and is added as itself by
                // the last branch.
                add(text_[pos_++]);
            } else {
                add(c);
            }
        }
        finish();
        return std::move(args_);
    }

  private:
    void add(char c) {
        current_ += c;
        started_ = true;
    }
    void finish() {
        if (started_) args_.push_back(std::move(current_));
        // The string was just moved from, so it is cleared to start the next argument from a known
        // state.
        current_.clear();
        started_ = false;
    }
    void doubleQuoted() {
        started_ = true;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return;
            // Before other characters the backslash stays, so \n in double quotes remains two
            // characters.
            const bool escape =
                c == '\\' && pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\\');
            current_ += escape ? text_[pos_++] : c;
        }
    }
    void singleQuoted() {
        started_ = true;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '\'') return;
            current_ += c;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string current_;
    bool started_ = false;
    std::vector<std::string> args_;
};

}  // namespace

std::vector<std::string> splitArguments(std::string_view text) {
    return Splitter(text).run();
}

}  // namespace thezorvel
