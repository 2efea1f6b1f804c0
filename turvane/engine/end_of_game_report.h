// The seam through which the game tick hands a won or lost game to the
// end-of-game report (the online top-10 lists, which the shell holds).
// NoEndOfGameReport does nothing, for games played without the shell.
#pragma once

namespace turvane {

class EndOfGameReport {
  public:
    virtual ~EndOfGameReport() = default;
    // Called once, inside the tick, after the game has been frozen and its
    // score queued for speech.
    virtual void howdIdo() = 0;
};

class NoEndOfGameReport final : public EndOfGameReport {
  public:
    void howdIdo() override {}
};

}  // namespace turvane
