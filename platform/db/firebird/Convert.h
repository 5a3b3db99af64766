// Internal: Values to and from the client library's representations.
#pragma once

#include "db/firebird/Api.h"
#include "db/firebird/Value.h"

namespace db::fb::convert {

ISC_DATE ToIscDate(const Date& d);
Date FromIscDate(ISC_DATE d);
ISC_TIME ToIscTime(const Time& t);
Time FromIscTime(ISC_TIME t);

}  // namespace db::fb::convert
