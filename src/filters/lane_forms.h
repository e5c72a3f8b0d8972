#pragma once
// For the row kernels whose wide form takes the leading steps of a row and returns where
// the plain loop goes on (the plain loop staying in the operation, where it reads like
// the algorithm): the form that stands in for it where no wide lanes run takes none.
//
//   struct EdgeForms { int32_t (*FindEdges)(const uint8_t* p, int32_t bytes, uint8_t* out); };
//   EdgeForms{NoLaneSteps<decltype(EdgeForms::FindEdges)>::Run}
template <class Form>
struct NoLaneSteps;

template <class Steps, class... Args>
struct NoLaneSteps<Steps (*)(Args...)> {
  static Steps Run(Args...) { return Steps(0); }
};
