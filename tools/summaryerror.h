#pragma once

#include <stdexcept>

// The run cannot give the report asked for (no such inventory); what() says why.
class SummaryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
