// The seam through which the game tick hands a won or lost game to the
// end-of-game report (the online top-10 lists). Until that report exists the
// program passes NoEndOfGameReport, which does nothing.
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
