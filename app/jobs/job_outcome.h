// How a job ended, decided once, by the job runner, from what the job threw.
#pragma once

#include <QString>

struct JobOutcome {
    enum class Kind {
        Done,           // the job returned
        Cancelled,      // it ended by kiv::Canceled
        NeedsPassword,  // a password was missing or wrong (kiv::PasswordError): another may mend it
        Failed,         // anything else it threw
    };

    Kind kind = Kind::Done;
    QString error;  // UTF-8 text of the job's exception; empty for Done and Cancelled

    bool done() const { return kind == Kind::Done; }
};
