# file: app/gauss4.cpp
# what: --variant ternova runs Kivo_Pro
s/variantName == "ternova" ? gauss::TSolverVariant::svTernova/variantName == "kivo-pro" ? gauss::TSolverVariant::svTernova/
