#include "platform/BlokadaUspienia.h"

TBlokadaUspienia::TBlokadaUspienia(const QString &) {}

TBlokadaUspienia::~TBlokadaUspienia() = default;
