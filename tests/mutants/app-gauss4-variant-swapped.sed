# file: app/gauss4.cpp
# what: --variant ternova runs Kivo_Pro
s/line.VariantName == "ternova" ? gauss::TSolverVariant::svTernova/line.VariantName == "kivo-pro" ? gauss::TSolverVariant::svTernova/
