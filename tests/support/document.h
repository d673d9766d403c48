#pragma once

// A document without a window, stepped by hand: what the tests of runs, their history and their
// figures drive.

#include "document/document.h"

#include <QFont>

namespace support {

struct DocumentFixture
{
    Document document{1.0, QFont()};

    // `historyShown`: as with "Verlauf" open, the history follows every iteration.
    explicit DocumentFixture(bool historyShown = true)
    {
        document.runStack().setAutoStep(false);
        document.setHistoryShown(historyShown);
    }
    void step(int iterations = 1)
    {
        for (int i = 0; i < iterations && !document.runStack().isIdle(); ++i)
            document.runStack().stepTop();
    }
    // Runs every run to its end.
    void finish()
    {
        while (!document.runStack().isIdle())
            document.runStack().stepTop();
        document.refreshNow();
    }
};

} // namespace support
