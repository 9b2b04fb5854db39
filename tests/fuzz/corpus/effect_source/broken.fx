technique
parameter float5 x
