#include "pc98/interrupts.h"

#include <gtest/gtest.h>

#include <string>

#include "pc98/memory.h"

namespace pc98 {
namespace {

std::string calls;
FarPtr savedByFirst, savedBySecond;

void First() {
  calls += "1";
  CallFar(savedByFirst);
}
void Second() {
  calls += "2";
  CallFar(savedBySecond);
}
void Third() { calls += "3"; }
// A handler that raises another hardware interrupt while it runs with
// interrupts off, as code under CLI would.
void Masking() {
  calls += "m";
  DisableInterrupts();
  RaiseInterrupt(0x0A);
  calls += "-";
  EnableInterrupts();
}

class Interrupts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemory();
    ResetInterrupts();
    calls.clear();
    savedByFirst = savedBySecond = {};
  }
};

TEST_F(Interrupts, VectorsAreFourBytesEachInSegmentZero) {
  SetVectorAt(0x13, {0x1234, 0x5678});
  EXPECT_EQ(Peek(0, 0x4C), 0x78);
  EXPECT_EQ(Peek(0, 0x4D), 0x56);
  EXPECT_EQ(Peek(0, 0x4E), 0x34);
  EXPECT_EQ(Peek(0, 0x4F), 0x12);
  PokeWord(0, 0x48, 0x0100);  // INT 12h written as memory
  PokeWord(0, 0x4A, 0x2000);
  EXPECT_EQ(VectorAt(0x12), (FarPtr{0x2000, 0x0100}));
  EXPECT_EQ(VectorAt(0xFF), FarPtr{});
  ResetInterrupts();
  EXPECT_TRUE(VectorAt(0x13).IsNull());
}

TEST_F(Interrupts, PlacedHandlersHaveOneAddressEach) {
  FarPtr a = PlaceHandler(0x2000, First);
  FarPtr b = PlaceHandler(0x2000, Second);
  EXPECT_EQ(a.segment, 0x2000);
  EXPECT_NE(a, b);
  EXPECT_EQ(PlaceHandler(0x2000, First), a);
  FarPtr elsewhere = PlaceHandler(0x3000, First);
  EXPECT_EQ(elsewhere.segment, 0x3000);
  CallFar(elsewhere);
  EXPECT_EQ(calls, "1");
}

TEST_F(Interrupts, HandlersChainThroughTheirSavedVectors) {
  SetVectorAt(0x13, PlaceHandler(0xFD80, Third));
  savedBySecond = VectorAt(0x13);
  SetVectorAt(0x13, PlaceHandler(0x2000, Second));
  savedByFirst = VectorAt(0x13);
  SetVectorAt(0x13, PlaceHandler(0x3000, First));
  RaiseInterrupt(0x13);
  EXPECT_EQ(calls, "123");
  calls.clear();
  CallFar(VectorAt(0x13));  // INT 13h from software
  EXPECT_EQ(calls, "123");
  calls.clear();
  CallFar({0x4000, 0x0100});  // nothing placed there
  CallFar({});
  EXPECT_EQ(calls, "");
}

TEST_F(Interrupts, AHardwareInterruptWaitsWhileDisabled) {
  SetVectorAt(0x13, PlaceHandler(0x2000, Third));
  SetVectorAt(0x12, PlaceHandler(0x2000, Second));
  DisableInterrupts();
  EXPECT_FALSE(InterruptsEnabled());
  RaiseInterrupt(0x13);
  RaiseInterrupt(0x13);  // the same line again: one request
  RaiseInterrupt(0x12);
  CallFar(VectorAt(0x13));  // software interrupts are not masked
  EXPECT_EQ(calls, "3");
  EnableInterrupts();
  EXPECT_TRUE(InterruptsEnabled());
  EXPECT_EQ(calls, "332");  // in the order raised; Second chains to nothing
  EnableInterrupts();
  EXPECT_EQ(calls, "332");
}

TEST_F(Interrupts, AnInterruptRaisedInsideAHandlerUnderCliRunsAtItsSti) {
  SetVectorAt(0x0B, PlaceHandler(0x2000, Masking));
  SetVectorAt(0x0A, PlaceHandler(0x2000, Third));
  RaiseInterrupt(0x0B);
  EXPECT_EQ(calls, "m-3");
}

}  // namespace
}  // namespace pc98
