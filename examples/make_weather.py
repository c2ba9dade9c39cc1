#!/usr/bin/env python3
"""Writes the synthetic weather files of the example scenario (meteo/H2001.met .. H2006.met).

Standard library only, fixed seed: running it again gives the same files byte for byte.
The weather is made up for a temperate lowland site at 51 degrees north (zone code "H"),
not taken from any station.

Each file: one title line, then one free-format record per day with the 11 values
    day month year  precipitation  pan-evaporation  T14  Tmean  Trange  RH  radiation  flag
  precipitation    cm per day; wet and dry spells from a two-state Markov chain,
                   wet-day amounts from a gamma distribution (more intense in summer)
  pan evaporation  cm per day, from temperature, radiation and humidity (never negative)
  T14              air temperature at 14 h, degrees C (the model's "second air temperature")
  Tmean            daily mean air temperature, degrees C (seasonal cycle plus an AR(1) anomaly)
  Trange           daily air-temperature amplitude, taken as maximum minus minimum, degrees C
  RH               daily mean relative humidity, percent
  radiation        global radiation, kJ per m2 and day (from the extraterrestrial radiation
                   and a daily sunshine fraction)
  flag             0: the record covers one day
Calendar years 2001-2006 are simulation years 1-6, so the leap year 2004 is simulation year 4.
"""

import math
import os
import random

SEED = 20011
LATITUDE = 51.0
ZONE = "H"
YEARS = range(2001, 2007)


def extraterrestrial_radiation(doy, lat_deg):
    """Daily extraterrestrial radiation (MJ/m2/day) and day length (h)."""
    phi = math.radians(lat_deg)
    dr = 1.0 + 0.033 * math.cos(2.0 * math.pi * doy / 365.0)
    decl = 0.409 * math.sin(2.0 * math.pi * doy / 365.0 - 1.39)
    ws = math.acos(max(-1.0, min(1.0, -math.tan(phi) * math.tan(decl))))
    ra = (24.0 * 60.0 / math.pi) * 0.0820 * dr * (
        ws * math.sin(phi) * math.sin(decl) + math.cos(phi) * math.cos(decl) * math.sin(ws))
    return ra, 24.0 / math.pi * ws


def days_in_year(year):
    return 366 if year % 4 == 0 else 365


def month_day(year, doy):
    lengths = [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    m = 0
    while doy > lengths[m]:
        doy -= lengths[m]
        m += 1
    return doy, m + 1


def main():
    rng = random.Random(SEED)
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = os.path.join(here, "meteo")
    os.makedirs(outdir, exist_ok=True)

    anomaly = 0.0  # temperature anomaly, carried across the year ends
    wet = False
    for year in YEARS:
        lines = ["Example site 51N (zone H), synthetic weather %d: d m yr P Epan T14 Tmean "
                 "Trange RH Rad(kJ/m2) flag" % year]
        for doy in range(1, days_in_year(year) + 1):
            day, month = month_day(year, doy)
            phase = 2.0 * math.pi * (doy - 20) / 365.0
            summer = 0.5 - 0.5 * math.cos(phase)  # 0 in mid-January, 1 in mid-July

            # Precipitation: wet spells a little more frequent in winter, heavier in summer.
            p_dry_to_wet = 0.30 + 0.04 * (1.0 - summer)
            p_wet_to_wet = 0.62
            wet = rng.random() < (p_wet_to_wet if wet else p_dry_to_wet)
            precip = 0.0
            if wet:
                mean = 0.40 + 0.16 * summer
                precip = round(rng.gammavariate(0.75, mean / 0.75), 2)
                if precip < 0.01:
                    precip = 0.01

            # Temperature: seasonal cycle (about 1 C in January, 18 C in July) and an anomaly.
            anomaly = 0.75 * anomaly + rng.gauss(0.0, 2.0 + 0.8 * (1.0 - summer))
            tmean = 9.6 - 8.6 * math.cos(phase) + anomaly
            if wet:
                tmean -= 1.0 * summer - 0.5 * (1.0 - summer)

            # Sunshine fraction, radiation and the daily temperature range.
            sun = rng.uniform(0.0, 0.35) if wet else rng.uniform(0.35, 0.85)
            ra, _ = extraterrestrial_radiation(doy, LATITUDE)
            rs = (0.25 + 0.5 * sun) * ra  # MJ/m2/day
            trange = 3.0 + 8.0 * sun + 2.5 * summer + rng.uniform(-0.8, 0.8)
            t14 = tmean + 0.4 * trange

            # Relative humidity: moist winters, drier sunny summer days.
            rh = 87.0 - 14.0 * summer - 18.0 * (sun - 0.45) + (5.0 if wet else 0.0)
            rh += rng.uniform(-4.0, 4.0)
            rh = max(45.0, min(99.0, rh))

            # Pan evaporation (cm/day): a radiation-temperature estimate, raised in dry air.
            et0_mm = 0.0135 * (tmean + 17.8) * rs / 2.45 * (1.0 + 0.01 * (75.0 - rh))
            epan = max(0.0, 1.2 * et0_mm / 10.0)

            lines.append("%2d %2d %4d %5.2f %5.3f %5.1f %5.1f %4.1f %4.1f %5d 0" % (
                day, month, year, precip, epan, t14, tmean, trange, rh,
                int(round(rs * 1000.0))))
        name = os.path.join(outdir, "%s%d.met" % (ZONE, year))
        with open(name, "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
