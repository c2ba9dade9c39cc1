Example site: silt loam on loess, 150 cm core, 51 N (synthetic)
0 1.0                          ! erosion switch, application-rate factor
150.0 1.0 150 0 0 1            ! core depth (cm), dispersion as length, compartments, bulk density given, FC/WP given, restricted drainage
4 0                            ! horizons, uniform compartments
1 30.0 1.40 5.0 0.50 0.5       ! Ap  0-30 cm: horizon, thickness, bulk density, dispersion length, initial water above saturation, drainage
0.32 0.12 1.40 6.8 1.0         !     field capacity, wilting point, organic carbon (%), pH, degradation factor
2 30.0 1.48 5.0 0.50 0.3       ! Bt1 30-60 cm
0.30 0.13 0.60 6.9 0.5
3 40.0 1.52 5.0 0.50 0.2       ! Bt2 60-100 cm
0.29 0.13 0.30 7.1 0.3
4 50.0 1.58 5.0 0.50 0.1       ! C   100-150 cm
0.27 0.11 0.15 7.4 0.3
1                              ! initial levels of the parent (mg/kg): 2.0 in the top 25 compartments; the run starts on a dry 1 November
     2.0     2.0     2.0     2.0     2.0     2.0     2.0     2.0
     2.0     2.0     2.0     2.0     2.0     2.0     2.0     2.0
     2.0     2.0     2.0     2.0     2.0     2.0     2.0     2.0
     2.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0     0.0     0.0
     0.0     0.0     0.0     0.0     0.0     0.0
    WATR    MNTH      10    PEST    MNTH      10    CONC    YEAR      10
1 2.0 0.0 0 0.0 0.0 0.0 0.0    ! curve-number runoff, depth (cm), DOC (mg per L), DOC switch, no macropores
51.0                           ! latitude
