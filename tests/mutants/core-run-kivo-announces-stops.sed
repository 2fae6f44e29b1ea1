# file: core/solve_run.cpp
# what: Kivo_Pro announces a stop too
s/if (variant == TSolverVariant::svTernova) view\.AnnounceStop();/view.AnnounceStop();/
