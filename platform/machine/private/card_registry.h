// The living cards of one kind, whose interrupt lines the controllers bring up to
// date before every delivery: a card joins when it is made and leaves when it goes.
#pragma once
#include "platform/machine/interrupts.h"
#include <algorithm>
#include <vector>

template <class Card>
class CardRegistry {
 public:
  static void join(Card* card) {
    cards().push_back(card);
    interruptPollAdd(&pollAll);
  }
  static void leave(Card* card) {
    std::vector<Card*>& list = cards();
    list.erase(std::remove(list.begin(), list.end(), card), list.end());
  }

 private:
  // Never destroyed: cards owned by other static objects may still leave while the
  // program ends.
  static std::vector<Card*>& cards() {
    static auto* list = new std::vector<Card*>;
    return *list;
  }
  static void pollAll() {
    for (Card* card : cards()) card->updateInterruptLine();
  }
};
