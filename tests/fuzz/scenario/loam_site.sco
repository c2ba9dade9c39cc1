Fuzz site: silt loam on loess, 100 cm core in 10 cm compartments, 51 N (synthetic)
0 1.0                          ! erosion switch, application-rate factor
100.0 1.0 10 0 0 0             ! core depth (cm), dispersion as length, compartments, bulk density given, FC/WP given, free drainage
3 0                            ! horizons, uniform compartments
1 30.0 1.40 5.0 0.32 0.0       ! Ap  0-30 cm: horizon, thickness, bulk density, dispersion length, initial water, drainage
0.32 0.12 1.40 6.8 1.0         !     field capacity, wilting point, organic carbon (%), pH, degradation factor
2 30.0 1.48 5.0 0.30 0.0       ! Bt1 30-60 cm
0.30 0.13 0.60 6.9 0.5
3 40.0 1.52 5.0 0.29 0.0       ! Bt2 60-100 cm
0.29 0.13 0.30 7.1 0.3
0                              ! no initial residues
    WATR    MNTH       1    PEST    MNTH       1    CONC    YEAR       1
1 2.0 0.0 0 0.0 0.0 0.0 0.0    ! curve-number runoff, depth (cm), DOC (mg per L), DOC switch, no macropores
51.0                           ! latitude
