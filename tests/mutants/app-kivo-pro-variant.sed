# file: app/kivo_pro.cpp
# what: Kivo_Pro is built as Ternova
s/BuildVariant = gauss::TSolverVariant::svKivoPro;/BuildVariant = gauss::TSolverVariant::svTernova;/
