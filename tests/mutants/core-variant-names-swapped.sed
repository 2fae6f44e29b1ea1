# file: core/solver_variant.h
# what: --variant ternova runs Kivo_Pro
s/{"ternova", TSolverVariant::svTernova}/{"ternova", TSolverVariant::svKivoPro}/
