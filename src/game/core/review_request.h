// review_request.h: asks the kit's review prompt for a review, when the prompt exists.
//
// Kept in its own file because the prompt's header brings in the services' template
// AsyncOperation, whose name clashes with the scene manager's load operation.
#pragma once

namespace game::core {

/// RequestReview on the review prompt's single instance; false when there is none.
bool RequestReviewIfPresent();

}  // namespace game::core
