#pragma once

#include <QString>

// How long a download takes, in whole seconds rounded up, as the downloads'
// questions and the progress window say it: "19 minutes 5 seconds",
// "1 hour 2 minutes", "45 seconds", "1 second".
QString durationText(double milliseconds);

// The sentence the download questions end with: " Sending them takes about 19 minutes 5 seconds."
QString sendingTakesText(double milliseconds);
