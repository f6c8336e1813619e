// TFastDiagram: the incremental Delaunay triangulation of the fast engine.
// It makes exactly the triangles, in exactly the slots, of TVoronoiDiagram
// (voronoi_diagram.h) with the exact in-circle policy, but finds each
// insertion's hole without scanning the triangle list.
//
// A triangle is a slot: three corners counter-clockwise (0..3 the
// rectangle's corners, then the points) and the triangles across its edges,
// Neighbours[k] across the edge from Points[k] to Points[k + 1]. No
// centre is stored: nothing reads it. Per insertion of P, as the reference:
//
//   Start    the highest slot whose circle holds P (in-circle >= 0);
//   Deleted  breadth-first from Start over neighbour links (k = 0, 1, 2),
//            never leaving the triangles whose circle holds P;
//   New      one triangle per outline edge, in Deleted order and k order,
//            taking the deleted slots in order, the rest appended;
//   links    outer links, then the links around P.
//
// Finding Start (locating mode). The triangles' circles decide exactly, so
// the triangulation (rectangle corners included) stays Delaunay in the weak
// sense: no point strictly inside any triangle's circle. (A new triangle
// (a, b, P) lies, on the hole's side of ab, in the closed disc of the deleted
// triangle on ab, which held P; on the other side in the disc of the kept
// triangle there, which did not hold P; neither disc has a point strictly
// inside.) In such a triangulation of a convex region the triangles whose
// closed disc holds P are edge-connected and include every triangle that
// holds P: walking from any of them along a segment towards P, each next
// triangle's disc holds the part of the previous one's beyond their shared
// edge, and so holds P. So: walk to a triangle that holds P (visibility walk
// with exact orientations; it ends in a weak Delaunay triangulation, since
// the power of P with respect to the circles never grows and cocircular
// triangles form no cycle), flood-fill the triangles whose circles hold P,
// take the highest slot as Start and run the reference's breadth-first order
// from there over the marked triangles. A walk from a point guide's nearby
// inserted point (fast_point_guide.h) crosses only a few triangles.
//
// Scanning mode repeats the reference's own search (scan from the highest
// slot, breadth-first with a test per neighbour) and so tests every triangle
// the reference tests, raising the same floating-point flags. It serves the
// coordinates where the tests are not exact or may overflow (see
// FastTriangulate), and any insertion whose walk does not end where it must:
// a safe path, never a wrong result.
//
// Storage follows the plane, not the slots. Points are read in file order,
// which is random in the plane, so a slot's neighbours and corners would lie
// anywhere in memory. Instead the diagram keeps its own copy of the points in
// the guide's curve order (the rank: close in rank, close in the plane;
// file order in scanning mode) and keeps each triangle at a storage place of
// its own, apart from its slot number: a new triangle takes the place of the
// deleted triangle whose slot it takes, and an appended one (an insertion
// appends at most two: a hole of d triangles has at most d + 2 outline
// edges) takes one of the two places reserved for its point's rank. So
// triangles near each other in the plane lie near each other in memory, and
// an insertion touches a few cache lines instead of dozens, and those of
// the next insertions can be loaded ahead, since the next points and their
// rank are known. Where the coordinates allow double pre-filters, the tests
// read the points' shadows (fast_shadow_filter.h) first, half their size, and
// the long double points only when the shadows leave a sign open. Links and
// marks refer to places; each triangle records its slot, which decides the start
// (the highest slot) and the order of the rows, as in the reference.
//
// Each insertion ends like the reference's: the new triangles' circumcircles
// by the shared formulas (circumcircle.h), in the same order, then the
// floating-point check, then the hole's outline checks with the same
// messages, in O(hole size). With quiet centres (coordinates of moderate
// size) the circumcircles can raise nothing unless three corners lie on one
// line, so they are computed only then.
//
// Slots are kept as keys that sort like them: the reference appends two
// slots per insertion (a hole of d triangles with every corner on its
// outline has d + 2 outline edges), none when the point repeats a corner it
// swallows, so the key of insertion i's e-th appended triangle is
// 2 + 2i + e, and the slots are the keys in order with the unused ones left
// out. An insertion's keys are thus known before the insertions ahead of it
// are done, which the rounds below need.
//
// Insertion in rounds (locating mode with quiet centres, several threads).
// Two insertions whose holes and the triangles around them (the ring) share
// no triangle commute: the new triangles of one lie, on each outline edge,
// within the discs of the deleted triangle and of the ring triangle there,
// so they hold no point the other's hole did not, and neither touches a
// triangle or link the other reads. So a round takes the next points
// (a window), works out each one's hole from the diagram as it stands on
// all threads, and lets each claim its hole and ring, the lower index
// winning a triangle claimed twice; a point that won all its triangles is
// inserted at once, on its thread, and the rest wait for the next round.
// The outcome is that of inserting in index order, triangle for triangle
// and slot for slot. A point whose hole fails a check, or whose walk fails,
// is inserted on the calling thread once every point before it is in, the
// reference's way, so that any failure comes with the reference's message;
// so is a point with a very large hole (cocircular points), which would
// block most of the window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/float_errors.h"
#include "platform/thread_team.h"
#include "triangulation/enclosing_rectangle.h"
#include "triangulation/fast_huge_pages.h"
#include "triangulation/fast_in_circle.h"
#include "triangulation/fast_point_guide.h"
#include "triangulation/fast_shadow_filter.h"
#include "triangulation/point_lists.h"

class TFastDiagram {
 public:
  // points are copied (in the guide's order). guide (null in scanning mode)
  // switches on locating mode; widePredicates (scanning mode only) takes
  // wide_predicates.h's tests, as the reference does for such coordinates.
  // doubleFilters: see fast_in_circle.h; every point must lie within the
  // rectangle, whose corners then bound the shadow filters' coordinates.
  // The copy and the tables are made on up to `threads` threads.
  TFastDiagram(const std::vector<TFloatPoint>& points, const TEnclosingRectangle& rectangle,
               std::unique_ptr<TFastPointGuide> guide, bool quietCentres,
               bool widePredicates = false, bool doubleFilters = false, int32_t threads = 1);

  // Inserts point i (in order: i is the number of points inserted before).
  // floatErrors is the run's scope: it must hold no flag when called.
  void Insert(int32_t i, const platform::FloatErrorScope& floatErrors);

  // Inserts points first .. end - 1 by Insert, reporting progress out of
  // total and serving the window every 1024 points.
  void InsertOneByOne(int32_t first, int32_t end, int32_t total,
                      const platform::FloatErrorScope& floatErrors);

  // Whether InsertInRounds may run (locating mode with quiet centres).
  bool InsertsInRounds() const { return guide_ && quietCentres_; }
  // Inserts points first .. end - 1 (first: the points inserted so far) in
  // rounds on the team's threads, with the outcome of Insert in order;
  // pumps and reports progress between rounds.
  void InsertInRounds(int32_t first, int32_t end, platform::TThreadTeam& team,
                      const platform::FloatErrorScope& floatErrors);

  // The triangles without a rectangle corner, in slot order, as point
  // indices; on up to `threads` threads.
  std::vector<std::array<int32_t, 3>> Rows(int32_t threads = 1) const;

  // Insertions that fell back to the scan although the diagram locates.
  int64_t Fallbacks() const { return fallbacks_; }
  // Rounds run, holes worked out again after losing a triangle, and points
  // inserted on their own while in rounds.
  int64_t Rounds() const { return rounds_; }
  int64_t Retries() const { return retries_; }
  int64_t Alone() const { return alone_; }
  // Points inserted in runs one by one while in rounds.
  int64_t OneByOne() const { return oneByOne_; }

 private:
  // A triangle at its storage place (a "place" below; slots are numbers).
  struct Triangle {
    int32_t Points[3];      // 0..3 the rectangle's corners, 4 + rank the points
    int32_t Neighbours[3];  // places, -1 for none
    uint32_t Mark;          // state in the current insertion: see the k-constants;
                            // in rounds, the claim on it (ClaimOf)
    int32_t Slot;           // the key of the reference's slot (see above)
  };
  struct OutlineEdge {
    int32_t A, B;   // the edge, as it runs in its deleted triangle
    int32_t Outer;  // the place across it, -1 on the rectangle
    int Turn;       // orientation of A, B, P
    int32_t Place;  // the new triangle's place
    int32_t Next;   // in rounds: the edge that starts at B
  };
  // In rounds: one point's hole, worked out by one thread (TWorkspace).
  struct THole {
    int32_t Point;                   // index
    int32_t Position;                // in the round's window
    bool Plain;                      // located, not very large, and its outline
                                     // passes the checks
    int32_t DeletedFrom, DeletedTo;  // in the workspace's deleted places
    int32_t EdgesFrom, EdgesTo;      // in the workspace's outline edges
  };
  class TPlaceStates;
  struct TWorkspace;

  // By the diagram's point numbers: the corners, then the points by rank.
  const TFloatPoint& Point(int32_t p) const { return points_[p]; }
  int32_t RankOf(int32_t i) const;
  void PrefetchNeighbourhood(int32_t i) const;
  // Starts loading what the tests read of point p.
  void PrefetchPoint(int32_t p) const {
    if (shadows_.empty())
      __builtin_prefetch(&points_[p]);
    else
      __builtin_prefetch(&shadows_[p]);
  }
  // The tests with point n (a diagram point number), shadows first.
  bool HoldsInCircle(int32_t t, int32_t n);
  bool HoldsInCircle(int32_t t, int32_t n, TFastInCircle& inCircle) const;
  int Turn(int32_t a, int32_t b, int32_t n) const;
  void NextEpoch();
  void Pace();

  int32_t StartTriangle(int32_t i, int32_t n) const;
  int32_t Locate(int32_t i, int32_t n) const;
  int32_t FloodFill(int32_t t0, int32_t n);
  void CollectMarked(int32_t start);
  int32_t ScanForStart(int32_t i, int32_t n);
  void CollectByTests(int32_t start, int32_t n);
  void MakeOutline(int32_t n);
  void ComputeCentres(const TFloatPoint& P);
  void CheckHole(const TFloatPoint& P);
  void Replace(int32_t i, int32_t n);
  // The key of insertion i's appended triangle number appended (0 or 1).
  static int32_t NewSlot(int32_t i, size_t appended) {
    return 2 + 2 * i + static_cast<int32_t>(appended);
  }

  // Rounds (fast_diagram_rounds.cpp).
  static uint32_t ClaimOf(int32_t i);
  void Claim(int32_t place, uint32_t claim);
  bool Holds(int32_t place, uint32_t claim) const;
  void Release(int32_t place, uint32_t claim);
  int32_t FloodHole(int32_t t0, int32_t n, TWorkspace& work) const;
  void FindHole(int32_t i, TWorkspace& work) const;
  bool OutlineSound(const TFloatPoint& P, TWorkspace& work, const THole& hole) const;
  void ClaimHole(const THole& hole, const TWorkspace& work);
  bool WonHole(const THole& hole, const TWorkspace& work) const;
  void ReleaseHole(const THole& hole, const TWorkspace& work);
  void InsertHole(const THole& hole, TWorkspace& work);

  // The rectangle's corners, then the points by rank; read at random, like
  // the triangles.
  std::vector<TFloatPoint, THugePageAllocator<TFloatPoint>> points_;
  // The same rounded to double for the shadow filters (fast_shadow_filter.h),
  // empty without double filters; and the filters' slack for them.
  std::vector<TShadowPoint, THugePageAllocator<TShadowPoint>> shadows_;
  double shadowSlack_ = 0.0;
  std::vector<int32_t> original_;  // by rank: the point's index in the caller's list
  std::unique_ptr<TFastPointGuide> guide_;
  const bool quietCentres_;
  const bool widePredicates_;
  TFastInCircle inCircle_;

  std::vector<Triangle, THugePageAllocator<Triangle>> triangles_;  // by place
  // By slot key: its place, -1 for a key not used.
  std::vector<int32_t, THugePageAllocator<int32_t>> slotPlace_;
  // By point: the outline edge starting there, -1 for none.
  std::vector<int32_t, THugePageAllocator<int32_t>> edgeFrom_;
  uint32_t epoch_ = 0;
  uint32_t kOutside = 0, kInside = 0, kDeleted = 0;  // marks of the current insertion

  std::vector<int32_t> stack_, deleted_;
  std::vector<OutlineEdge> outline_;
  int64_t work_ = 0;
  int64_t fallbacks_ = 0;
  int64_t rounds_ = 0, retries_ = 0, alone_ = 0, oneByOne_ = 0;
  volatile long double centreSink_ = 0.0L;  // keeps the centres' arithmetic
};
