#pragma once

#include "features/person_details/data/models/person_details_model.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class ApiClient;
struct ApiResponse;

// Fetches one person with the combined credits appended, through a client of its own.
class PersonDetailsRepository {
public:
    explicit PersonDetailsRepository(std::shared_ptr<ApiClient> client);
    virtual ~PersonDetailsRepository();

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

    // GET personDetails(personId) with the client's own cache policy. None for a failed request, a status
    // other than 200 or 304, no body, a body that is not a JSON map, or a person that cannot be read; never
    // raises for those. Only building the address can raise (the configuration is not loaded).
    virtual QCoro::Task<std::optional<PersonDetailsModel>> getPersonDetails(qint64 personId);

    // The person of an answer: a map body, or a text body holding the JSON of one. Raises for any other body
    // and for a person that cannot be read.
    static PersonDetailsModel readPerson(const ApiResponse &response);

private:
    std::shared_ptr<ApiClient> m_client;
};
