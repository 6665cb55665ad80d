#include "dialer/fax/fax_codes.h"

#include <QMap>

namespace telvo::dialer {

QString FaxErrorText(FaxError error)
{
    static const QMap<FaxError, QString> Texts = {{FaxError::Cancelled, "The fax was cancelled"},
                                                  {FaxError::Line, "The serial line failed"},
                                                  {FaxError::Modem, "The modem does not work as a class 1 fax modem"},
                                                  {FaxError::Image, "The fax image cannot be read"},
                                                  {FaxError::NoReceiver, "The far end cannot receive a fax"},
                                                  {FaxError::NoResponse, "The far end does not respond"},
                                                  {FaxError::Disconnected, "The far end hung up"},
                                                  {FaxError::Training, "The line is too poor for any speed"},
                                                  {FaxError::PageRefused, "The far end did not accept the page"},
                                                  {FaxError::Busy, "The line is busy"},
                                                  {FaxError::NoDialTone, "No dial tone"},
                                                  {FaxError::NoAnswer, "No fax machine answered"}};
    return Texts.value(error);
}

} // namespace telvo::dialer
