# The demo's plot of measured spectra: reflectance against wavelength, one curve per angle.
# Called as: gnuplot -c spectra.gp DATA PNG SAMPLE
# DATA: tab-separated, a header line "nm" and the angle names, then one row per wavelength.
data = ARG1
sample = ARG3
set terminal pngcairo size 1000,640 font "sans,12"
set output ARG2
set datafile separator "\t"
set title sprintf("Sample %s on the simulated instrument, measured over RDP", sample)
set xlabel "Wavelength (nm)"
set ylabel "Reflectance (%)"
set xrange [400:700]
set xtics 50
set yrange [0:100]
set grid
set key outside right top title "Angle" box Left reverse width 1
# One colour per angle, each dark enough to read on white (gnuplot's fifth default is yellow).
set linetype 1 linecolor rgb "#0072B2"
set linetype 2 linecolor rgb "#D55E00"
set linetype 3 linecolor rgb "#009E73"
set linetype 4 linecolor rgb "#CC3399"
set linetype 5 linecolor rgb "#000000"
set linetype cycle 5
plot for [column=2:*] data using 1:column with linespoints pointsize 0.6 linewidth 2 \
     title columnheader(column)
