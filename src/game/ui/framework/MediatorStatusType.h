#pragma once
// Where a mediator is, and where the latest show or hide asked it to go.
enum class MediatorStatusType { Unloaded = 0, Loading = 1, Closed = 2, Closing = 3, Showing = 4, Showed = 5 };
