#include "app/show_request.h"

ShowRequest StartupShowRequest() {
    return ShowRequest::Normal;
}
