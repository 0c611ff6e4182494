/*
 * Defines the session, zeroed: modes off, no personalities, no partner.
 */
#include "driver/session.h"

Session session{};
