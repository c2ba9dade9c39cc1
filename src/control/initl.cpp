// Start-of-run initialisation, first half: the compartment grid (uniform or depth-dependent), the
// 0.1 cm surface compartment, the compartment counts derived from depths, bulk density and
// porosity, and the move of the horizon properties onto the compartments.
#include <algorithm>
#include <cmath>
#include <vector>

#include "control/control.hpp"
#include "input/input.hpp"
#include "water/water.hpp"

namespace vorka {

namespace {

constexpr float SURF = 0.1f;  // thickness of the surface compartment (cm), a 4-byte real

float as_r4(double x) { return static_cast<float>(x); }

// Where the record of horizon h stands in the scenario file.
std::string horizon_place(const State& s, i4 h) {
  return input_place(s, IU_SCEN, s.RDWORK.HORLINE(h));
}

// Uniform grid of NCOM2 compartments over the core.
void uniform_grid(State& s) {
  auto& H = s.HYDR;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    H.CMPTHK(i) = H.COREDEP / H.NCOM2;
    H.HCMPTHK(i) = H.CMPTHK(i);
  }
  s.MISC.NLAYTOPM = INT(100 / H.CMPTHK(1) + 1);
}

// Depth-dependent grid. Each horizon gets compartments of one thickness chosen by its
// transformation factor; a compartment is never split at a horizon boundary. The grid must leave
// room for the surface compartment and the flux below the core: a larger one stops the run with
// the reader's capacity message (the count goes on without storing, so the message shows it).
void depth_grid(State& s) {
  auto& H = s.HYDR;
  auto& M = s.MISC;
  auto& P = s.PEST;
  float D = 0;
  float B = as_r4(M.HORTHICK(1));
  M.NLAYTOPM = 0;
  i4 h = 1;
  H.NCOM2 = 1;
  for (;;) {
    double c = 10.0;
    if (P.BIODEGF(h) > 0) c = 5.0;
    if (P.BIODEGF(h) > f4(0.3)) c = 2.5;
    if (P.BIODEGF(h) > 0.5) c = 1.0;
    H.HCMPTHK(h) = c;
    if (H.NCOM2 + 1 <= CAP_COMP) H.CMPTHK(H.NCOM2) = c;
    const float before = D;
    D = as_r4(D + c);
    if (D >= 100 && M.NLAYTOPM == 0) M.NLAYTOPM = H.NCOM2 + 1;
    if (H.NCOM2 + 1 > CAP_COMP && D == before) break;  // the depth no longer grows: count is enough
    if (D < B) {
      ++H.NCOM2;
      continue;
    }
    ++h;
    if (h > M.NHORIZ) break;
    B = as_r4(B + M.HORTHICK(h));
    ++H.NCOM2;
  }
  // The horizons down to the one the walk reached make the count.
  if (H.NCOM2 + 1 > CAP_COMP)
    block_stop(s, IU_ECHOF, horizon_place(s, std::min(h, M.NHORIZ)),
               "(1X,110('*'),/,1X,110('*'),/,/,/,50X,'E R R O R',/,/,"
               "10X,' NCOM2+1 VALUE OF ',I5,' IS GREATER THAN NCMPTS VALUE OF ',I5,/,/,/,1X,"
               "110('*'))",
               H.NCOM2 + 1, CAP_COMP);
}

// The 0.1 cm surface compartment. The thicknesses move down by one; compartment 2 keeps
// the thickness of the former second compartment less 0.1 cm (the former first thickness is
// dropped; in the uniform grid they are equal). A grid of one compartment splits that one.
void surface_split(State& s) {
  auto& H = s.HYDR;
  if (H.NCOM2 == 1) H.CMPTHK(2) = H.CMPTHK(1);
  for (i4 i = H.NCOM2; i >= 2; --i) H.CMPTHK(i + 1) = H.CMPTHK(i);
  H.CMPTHK(2) = H.CMPTHK(2) - SURF;
  ++H.NCOM2;
  H.CMPTHK(1) = SURF;
}

// The interface whose flow counts as percolation out of the top metre: the bottom of the first
// compartment (the surface compartment counted) that reaches 100 cm, or the outflow of the core
// (NCOM2 + 1) when the core is shallower than 1 m. A bottom within a micrometre of 1 m reaches it:
// thicknesses that do not add up exactly in binary (a third of a centimetre) still place a bottom
// at 100 cm.
i4 interface_at_one_metre(const Hydr& H) {
  constexpr double METRE = 100 - 1e-4;
  double z = 0;
  for (i4 i = 1; i <= H.NCOM2; ++i) {
    z += H.CMPTHK(i);
    if (z >= METRE) return i + 1;
  }
  return H.NCOM2 + 1;
}

// Compartment of each time series: the first one whose bottom reaches the series depth
// (one deeper for the infiltration code). The walk stops at the last compartment.
void series_compartments(State& s) {
  auto& H = s.HYDR;
  auto& M = s.MISC;
  auto& C = s.CHA;
  for (i4 n = 1; n <= M.NPLOTS; ++n) {
    if (C.TSDEPTH(n) > H.COREDEP) C.TSDEPTH(n) = H.COREDEP;
    M.TSARG(n) = 1;
    float S = 0;
    while (C.TSDEPTH(n) > S && M.TSARG(n) <= H.NCOM2) {
      S = as_r4(S + H.CMPTHK(M.TSARG(n)));
      ++M.TSARG(n);
    }
    if (M.TSARG(n) > 1) --M.TSARG(n);
    if (C.TSNAME(n) == "INFL") ++M.TSARG(n);
  }
}

// The plot-file table of the echo file.
void plot_table(State& s) {
  auto& M = s.MISC;
  auto& C = s.CHA;
  FArr<FStr<6>, 1, 9> label("substance label");
  for (int k = 1; k <= 9; ++k) label(k) = SERIES_COMPOUND_LABEL[k];
  write(s, IU_ECHOF,
        "(/,/,/,T2,'PLOT FILE INFORMATION',/,T2,'---------------------',/,/,"
        "T2,'NUMBER OF PLOTTING VARIABLES',T40,I4,/,/,/,"
        "T2,'TIMSER NAME',T21,'MODE',T41,'DEPTH(CM) ARGUMENT',T61,'CONSTANT',T71,'SUBSTANCE',/)",
        M.NPLOTS);
  for (i4 n = 1; n <= M.NPLOTS; ++n)
    write(s, IU_ECHOF, "(T2,A4,T21,A4,T41,F5.0,I8,T61,G10.4,T73,A6)", C.TSNAME(n), C.TSMODE(n),
          C.TSDEPTH(n), M.TSARG(n), M.TSCONST(n), label(C.TSSUB(n)));
}

// Runoff depth floor and the year-round evapotranspiration compartments, counted in
// compartments of the former first thickness plus the surface compartment, or walked through the
// horizons in the depth-dependent grid (stopping at the last horizon). The count never exceeds
// the grid.
void et_compartments(State& s) {
  auto& H = s.HYDR;
  auto& M = s.MISC;
  if (H.RRECDEP < H.CMPTHK(1)) H.RRECDEP = H.CMPTHK(1);
  H.NCMPETY = compartment_count(s.CROP.ETDEPTH / (H.CMPTHK(1) + H.CMPTHK(2)) + 1);
  if (s.PEST.CMPDFLAG == 1) {
    float R = as_r4(s.CROP.ETDEPTH);
    H.NCMPETY = 0;
    i4 h = 1;
    while (M.HORTHICK(h) < R && h < M.NHORIZ) {
      H.NCMPETY = INT(H.NCMPETY + M.HORTHICK(h) / H.HCMPTHK(h));
      R = as_r4(R - M.HORTHICK(h));
      ++h;
    }
    H.NCMPETY = compartment_count(H.NCMPETY + R / H.HCMPTHK(h));
    // Plus one, clamped to the grid below (a count of the largest integer must not overflow).
    H.NCMPETY = std::min(H.NCMPETY, H.NCOM2 - 1) + 1;
  }
  H.NCMPETY = std::min(H.NCMPETY, H.NCOM2);
  H.NCOMM1 = H.NCOM2 - 1;
}

// Bulk density from organic matter (when asked) and porosity, per horizon.
void bulk_density_porosity(State& s) {
  auto& H = s.HYDR;
  auto& M = s.MISC;
  for (i4 h = 1; h <= M.NHORIZ; ++h) {
    const float OM = as_r4(f4(1.724) * s.PEST.ORGCARB(h));
    if (M.BDFLAG == 1)
      H.BULKDEN(h) = 100 / ((100 - static_cast<double>(OM)) / H.BULKDEN(h) +
                            static_cast<double>(OM) * f4(4.4642854));
    H.SATWC(h) = 1 - H.BULKDEN(h) / f4(2.65);
    // A bulk density at or above the particle density leaves no pore space to hold water, air or
    // dissolved substance.
    if (!(H.SATWC(h) > 0))
      value_stop(s, IU_SCEN, s.RDWORK.HORLINE(h),
                 "BULK DENSITY BULKDEN OF HORIZON " + std::to_string(h), value_text(H.BULKDEN(h)),
                 "MUST BE BELOW THE PARTICLE DENSITY 2.65 (NO PORE SPACE)");
    if (H.SATWC(h) <= H.FLDCAP(h)) {
      write(s, IU_ECHOF,
            "(1X,110('*'),/,1X,110('*'),/,/,50X,'W A R N I N G',/,/,"
            "10X,'THE CALCULATED VALUE OF THE SOIL MOISTURE AT FIELD CAPACITY EXC','EEDS THE "
            "SATURATION',/,"
            "10X,'VALUE IN HORIZON ',I2,' - CHECK',' SAND, CLAY, OC, AND BD "
            "VALUES',/,/,/,1X,110('*'))",
            h);
      write_warning_line(input_place(s, IU_SCEN, s.RDWORK.HORBLINE(h)),
                         "horizon " + std::to_string(h) + ": field capacity " +
                             edited_value("(F10.4)", H.FLDCAP(h)) +
                             " is not below the saturation " + edited_value("(F10.4)", H.SATWC(h)) +
                             " (1 - bulk density / 2.65); the run goes on with these values "
                             "(check sand, clay, organic carbon and bulk density)");
    }
  }
}

// The horizon values of the properties that move onto the compartments, taken before any
// compartment is written.
struct HorizonValues {
  int n;
  std::vector<double> BULKDEN, SATWC, SWCOLD, FLDCAP, WILTPT, SANDPC, CLAYPC, DRAINPAR, DISPCOEF,
      DISPLEN;
  std::vector<i4> HORNUM;
  std::vector<double> KD, FREXP, TRATE;  // (k, h) and (k, j, h)

  explicit HorizonValues(const State& s) : n(s.MISC.NHORIZ) {
    const auto& H = s.HYDR;
    const auto& P = s.PEST;
    auto take = [&](std::vector<double>& v, const FArr<double, 1, CAP_COMP>& a) {
      v.assign(a.data(), a.data() + n);
    };
    take(BULKDEN, H.BULKDEN);
    take(SATWC, H.SATWC);
    take(SWCOLD, H.SWCOLD);
    take(FLDCAP, H.FLDCAP);
    take(WILTPT, H.WILTPT);
    take(SANDPC, H.SANDPC);
    take(CLAYPC, H.CLAYPC);
    take(DRAINPAR, H.DRAINPAR);
    take(DISPCOEF, P.DISPCOEF);
    take(DISPLEN, H.DISPLEN);
    HORNUM.assign(s.MISC.HORNUM.data(), s.MISC.HORNUM.data() + n);
    KD.resize(9 * n);
    FREXP.resize(9 * n);
    TRATE.resize(45 * n);
    for (int k = 1; k <= 9; ++k)
      for (int h = 1; h <= n; ++h) {
        KD[kh(k, h)] = P.KD(k, h);
        FREXP[kh(k, h)] = P.FREXP(k, h);
        for (int j = 1; j <= 5; ++j) TRATE[kjh(k, j, h)] = P.TRATE(k, j, h);
      }
  }
  size_t kh(int k, int h) const { return static_cast<size_t>((k - 1) * n + (h - 1)); }
  size_t kjh(int k, int j, int h) const {
    return static_cast<size_t>(((k - 1) * 5 + (j - 1)) * n + (h - 1));
  }
};

// Compartment i gets the blend a x (horizon ha) + b x (horizon hb) of every property (b = 0: the
// values of horizon ha alone). KD is divided once by the DOC factor; FEQ and KDES are per compound.
void assign(State& s, const HorizonValues& v, i4 i, i4 ha, double a, i4 hb, double b) {
  auto& H = s.HYDR;
  auto& P = s.PEST;
  const size_t x = static_cast<size_t>(ha - 1), y = static_cast<size_t>(hb - 1);
  auto mix = [&](const std::vector<double>& w) { return b == 0 ? w[x] : a * w[x] + b * w[y]; };
  H.BULKDEN(i) = mix(v.BULKDEN);
  for (int k = 1; k <= 9; ++k) {
    for (int j = 1; j <= 5; ++j)
      P.TRATE(k, j, i) = b == 0 ? v.TRATE[v.kjh(k, j, ha)]
                                : a * v.TRATE[v.kjh(k, j, ha)] + b * v.TRATE[v.kjh(k, j, hb)];
    const double kd = b == 0 ? v.KD[v.kh(k, ha)] : a * v.KD[v.kh(k, ha)] + b * v.KD[v.kh(k, hb)];
    P.KD(k, i) = kd / P.DOCFAC(k);
    P.FEQ(k, i) = 1 / (P.FNEQ(k) + 1);
    P.KDES(k, i) = P.KDES(k, 1);
    P.FREXP(k, i) =
        b == 0 ? v.FREXP[v.kh(k, ha)] : a * v.FREXP[v.kh(k, ha)] + b * v.FREXP[v.kh(k, hb)];
  }
  H.SATWC(i) = mix(v.SATWC);
  H.SWCOLD(i) = mix(v.SWCOLD);
  H.FLDCAP(i) = mix(v.FLDCAP);
  H.WILTPT(i) = mix(v.WILTPT);
  H.SANDPC(i) = mix(v.SANDPC);
  H.CLAYPC(i) = mix(v.CLAYPC);
  H.DRAINPAR(i) = mix(v.DRAINPAR);
  P.DISPCOEF(i) = mix(v.DISPCOEF);
  H.DISPLEN(i) = mix(v.DISPLEN);
}

// Horizons onto compartments, from the bottom of the core upwards. A compartment that a
// horizon boundary crosses gets the thickness-weighted blend of the two horizons and the number
// of the horizon with the larger share (the upper one on a tie). The values are read from a copy
// of the horizon values, so no compartment can overwrite a horizon slot still to be read.
void horizons_onto_compartments(State& s) {
  auto& H = s.HYDR;
  auto& M = s.MISC;
  const HorizonValues v(s);
  i4 J = H.NCOM2;
  float F = 1.0f;
  i4 N = 0;
  float T = 0;
  // A horizon thickness that makes a compartment count beyond any integer ends the run, naming the
  // horizon's record.
  auto count = [&](i4 h, double x) {
    if (!(std::trunc(x) >= -2147483648.0 && std::trunc(x) <= 2147483647.0))
      input_guard_fail(s, IU_SCEN, s.RDWORK.HORLINE(h),
                       "thickness " + value_text(M.HORTHICK(h)) + " cm of horizon " +
                           std::to_string(h) + " gives " + value_text(x) +
                           " compartments, more than a run can count");
    return INT(x);
  };
  for (i4 h = M.NHORIZ; h >= 1; --h) {
    if (!(H.HCMPTHK(h) > 0))
      block_stop(s, IU_ECHOF, horizon_place(s, h),
                 "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
                 "10X,'FATAL ERROR: HORIZON ',I3,' HAS NO COMPARTMENT THICKNESS',"
                 "' (MORE HORIZONS THAN COMPARTMENTS)',/,"
                 "10X,'CHECK THE NUMBER OF HORIZONS AND THE NUMBER OF COMPARTMENTS',/,/,/,1X,"
                 "110('*'))",
                 h);
    double X = (M.HORTHICK(h) - H.HCMPTHK(h) * (1 - static_cast<double>(F))) / H.HCMPTHK(h);
    // A horizon that just fills the share left by the horizon below can come out a rounding
    // error below zero (the share is held as a 4-byte real): it has no compartment of its own.
    if (X < 0 && X > -1e-6) X = 0;
    const i4 NW = count(h, X);
    F = as_r4(X - NW);

    T = as_r4(T + M.HORTHICK(h));
    if (s.PEST.CMPDFLAG == 0)
      N = count(h, T / H.HCMPTHK(h));
    else
      N = count(h, M.HORTHICK(h) / H.HCMPTHK(h) + N);
    if (N > H.NCOM2)
      block_stop(s, IU_ECHOF, horizon_place(s, h),
                 "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
                 "10X,'FATAL ERROR: SUM OF HORIZON THICKNESSES (',I4,') EXCEEDS CORE "
                 "DEPTH',/,/,/,1X,110('*'))",
                 N);
    // Below the top horizon a negative remainder would blend with weights outside 0..1 and move
    // the cursor down into compartments already assigned.
    if (h > 1 && X < 0)
      block_stop(s, IU_ECHOF, horizon_place(s, h),
                 "(1X,110('*'),/,1X,110('*'),/,/,50X,'E R R O R',/,/,"
                 "10X,'FATAL ERROR: HORIZON ',I3,' IS THINNER THAN THE PART OF A COMPARTMENT IT "
                 "SHARES WITH',"
                 "' THE HORIZON BELOW',/,10X,'CHECK THE HORIZON THICKNESSES AND THE NUMBER OF "
                 "COMPARTMENTS',"
                 "/,/,/,1X,110('*'))",
                 h);
    // The top horizon always extends to the surface. Below it the two checks above bound the
    // cursor arithmetic (NW >= 0, no more compartments than the grid holds); horizons below may
    // already fill the grid up to the surface.
    const i4 L = h == 1 ? 1 : std::max(J - NW + 1, 1);

    for (i4 m = L; m <= J; ++m) {
      assign(s, v, m, h, 1.0, h, 0.0);
      M.HORNUM(m) = v.HORNUM[static_cast<size_t>(h - 1)];
    }
    if (L > 1 && F != 0) {
      const i4 m = L - 1;
      const double up = 1 - static_cast<double>(F);
      assign(s, v, m, h - 1, up, h, static_cast<double>(F));
      M.HORNUM(m) = v.HORNUM[static_cast<size_t>(h - 2)];
      if (up < F) M.HORNUM(m) = v.HORNUM[static_cast<size_t>(h - 1)];
      J = J - 1;
    }
    if (h == 1) break;  // nothing follows the top horizon, whose NW may be any negative count
    J = J - NW;
    if (F == 0) F = 1.0f;
  }
}

// Reference moisture of the curve-number method: the unweighted mean over the compartments of the
// antecedent-moisture layer (the first horizon, at least 10 cm, at most the whole grid). On a
// uniform grid the layer is counted in third compartments (or the second of a grid of two); on a
// grid that follows the horizons it ends at the compartment whose bottom lies nearest to its depth.
void curve_number_reference(State& s) {
  auto& H = s.HYDR;
  s.PEST.ISUBST = 1;
  s.PEST.IPATH = 1;
  const double D = std::max(s.MISC.HORTHICK(1), 10.0);
  const i4 n = s.PEST.CMPDFLAG == 1
                   ? compartment_nearest_bottom(H, D)
                   : std::min(INT(D / H.CMPTHK(std::min(3, H.NCOM2)) + 1.5), H.NCOM2);
  double sum = 0;
  for (i4 i = 1; i <= n; ++i) sum += (H.WILTPT(i) + H.FLDCAP(i)) * 0.5;
  H.AMCREF = sum / n;
}

// Deepest root compartment over every crop type, never beyond the grid.
void root_compartments(State& s) {
  auto& H = s.HYDR;
  auto& C = s.CROP;
  float Mx = 0;
  for (i4 c = 1; c <= C.NDC; ++c)
    if (C.ROOTMAX(c) > Mx) Mx = as_r4(C.ROOTMAX(c));
  if (s.PEST.CMPDFLAG == 0) {
    C.NRZMAX = INT(Mx / (H.CMPTHK(1) + H.CMPTHK(2)) + 1);
  } else {
    C.NRZMAX = 1;
    float S = as_r4(H.CMPTHK(1));
    if (Mx > H.CMPTHK(1)) {
      double t;
      do {
        ++C.NRZMAX;
        t = S + H.CMPTHK(C.NRZMAX);
        S = as_r4(t);
      } while (!(t >= Mx) && C.NRZMAX < H.NCOM2);
    }
  }
  if (Mx == 0) C.NRZMAX = 1;
  C.NRZMAX = std::min(C.NRZMAX, H.NCOM2);
}

}  // namespace

void initl_grid(State& s) {
  auto& H = s.HYDR;
  auto& M = s.MISC;

  uniform_grid(s);
  if (s.PEST.CMPDFLAG == 1) depth_grid(s);
  write(s, IU_ECHOF, "(/,/,T2,'Total number of layers in the top meter:',T59,I4)", M.NLAYTOPM);

  // Macropore bottom. On a uniform grid it is counted in compartments of the third thickness
  // before the split (the deepest one in a grid of fewer than three); the index refers to the grid
  // after the split. On a grid that follows the horizons it is the compartment whose bottom lies
  // nearest to the macropore depth. Macropores reaching below the core deliver their water to the
  // last compartment.
  const bool horizon_grid = s.PEST.CMPDFLAG == 1;
  if (!horizon_grid) H.MPBOTC = compartment_count(H.MPDEPTH / H.CMPTHK(std::min(3, H.NCOM2)) + 1.5);

  surface_split(s);
  H.topm_interface = interface_at_one_metre(H);
  if (horizon_grid) H.MPBOTC = compartment_nearest_bottom(H, H.MPDEPTH);
  H.MPBOTC = std::min(H.MPBOTC, H.NCOM2);
  series_compartments(s);
  plot_table(s);
  et_compartments(s);
  bulk_density_porosity(s);
  horizons_onto_compartments(s);
  curve_number_reference(s);

  for (i4 i = 1; i <= H.NCOM2; ++i) {
    H.SWAMT(i) = H.CMPTHK(i) * H.SWCOLD(i);
    H.FCAMT(i) = H.CMPTHK(i) * H.FLDCAP(i);
    H.WPAMT(i) = H.CMPTHK(i) * H.WILTPT(i);
  }
  root_compartments(s);
  for (i4 i = 1; i <= H.NCOM2; ++i) H.CMPTHKSQ(i) = H.CMPTHK(i) * H.CMPTHK(i);

  for (i4 h = 1; h <= M.NHORIZ; ++h) {
    H.NCOMPHOR(h) = 0;
    for (i4 i = 1; i <= H.NCOM2; ++i)
      if (M.HORNUM(i) == h) ++H.NCOMPHOR(h);
  }
}

void INITL(State& s) {
  // Compartments beyond those the scenario file gave initial levels for hold no substance (the
  // depth-dependent grid may build more compartments than the reader counted).
  auto& P = s.PEST;
  for (i4 k = 1; k <= CAP_SUBST; ++k)
    for (i4 i = std::max(s.HYDR.NCOM2 + 1, 1); i <= CAP_COMP; ++i) P.CTOTAL(k, i) = 0;
  initl_grid(s);
  soiltp_depth_table(s);
  initl_state(s);
  skip_applications_before_start(s);
  require_crop_type(s);
  require_condition_classes(s);
}

}  // namespace vorka
