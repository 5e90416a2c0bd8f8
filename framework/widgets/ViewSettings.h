#pragma once

class CPAppSettings;

// The document's settings for the GNSS and sensor views; null before the frame and its document
// exist, when the views fall back to the settings' defaults.
CPAppSettings* viewSettings();
